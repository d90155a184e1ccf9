// The Activity card: the newest 200 things the page did or saw, newest first,
// with a count badge that turns red when an error arrives while it is closed.
import { trace } from "./trace.js";

export const activityLimit = 200;
const entries = [];

const $ = (id) => document.getElementById(id);

function twoDigitTime(date) {
  return date.toLocaleTimeString(undefined, { hour: "2-digit", minute: "2-digit", second: "2-digit" });
}

function isOpen() {
  return $("activity").dataset.open === "true";
}

export function logActivity(message, tone = "info") {
  const at = new Date();
  entries.unshift({ at, message: String(message), tone });
  trace("activity", tone + " " + message, true);
  const log = $("log");
  log.querySelector(".log-empty")?.remove();
  const item = document.createElement("li");
  item.className = "log-entry";
  item.dataset.tone = tone;
  const time = document.createElement("time");
  time.dateTime = at.toISOString();
  time.textContent = twoDigitTime(at);
  const text = document.createElement("span");
  text.className = "log-text";
  text.textContent = String(message);
  item.append(time, text);
  log.prepend(item);
  while (entries.length > activityLimit) {
    entries.pop();
    log.lastElementChild.remove();
  }
  const badge = $("log-count");
  badge.textContent = String(entries.length);
  if (tone === "error" && !isOpen()) badge.classList.add("alert");
}

// The log as text, newest first, one entry per line.
export function activityText() {
  return entries.map((entry) => "[" + entry.at.toLocaleTimeString() + "] " + entry.message).join("\n");
}

export function setActivityOpen(open) {
  $("activity").dataset.open = String(open);
  $("activity-toggle").setAttribute("aria-expanded", String(open));
  $("activity-body").hidden = !open;
  if (open) $("log-count").classList.remove("alert");
}

export function setUpActivity() {
  $("activity-toggle").addEventListener("click", () => setActivityOpen(!isOpen()));
}
