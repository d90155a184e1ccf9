// Turns a failure text into advice a player can act on.
import { siteHost } from "./site.js";

const unreachable = ["request failed", "retry failed", "error sending request", "timed out", "dns error", "connection"];

export function adviceFor(error) {
  const text = String(error ?? "");
  const lower = text.toLowerCase();
  if (lower.includes("not paired")) return "Sign in with Discord to start syncing.";
  if (lower.includes("not_a_member")) return "Your Discord account isn't in the guild, so nothing was stored.";
  if (lower.includes("refresh token rejected") || lower.includes("pair again")) {
    return "Your sign-in expired. Sign out, then sign in again.";
  }
  const status = /failed \((\d{3})/.exec(lower);
  if (status && Number(status[1]) >= 500) {
    return siteHost + " had a problem (" + status[1] + "). The app will try again on its own.";
  }
  if (unreachable.some((phrase) => lower.includes(phrase))) {
    return "Couldn't reach " + siteHost + ". Check your connection; the app will try again on its own.";
  }
  let plain = text.replace(/\s+/g, " ").trim();
  if (plain.length > 220) plain = plain.slice(0, 219) + "…";
  return plain.charAt(0).toUpperCase() + plain.slice(1);
}
