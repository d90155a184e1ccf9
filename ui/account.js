// The account row of the Sync card: who is signed in, their guild roles, and
// signing in and out.
import { logActivity } from "./activity.js";
import { runBusy } from "./busy.js";
import { invoke, listen } from "./channel.js";
import { chip } from "./chips.js";
import { onBusyChange, page, setBusy, updateButtons, updateSyncView } from "./state.js";
import { syncNow } from "./sync-card.js";
import { parseDate, shorten } from "./text.js";
import { showToast } from "./toasts.js";
import { trace } from "./trace.js";

const $ = (id) => document.getElementById(id);

function showAccount(status) {
  const user = status?.user;
  const paired = status?.paired === true && !!user;
  page.paired = paired;
  $("pair").hidden = paired;
  $("logout").hidden = !paired;
  $("sync").hidden = !paired;
  const identity = $("identity");
  if (paired) {
    identity.textContent = "Signed in with Discord";
    identity.title = "Discord ID " + user.id;
    const since = parseDate(status.pairedAt);
    $("identity-detail").textContent = since ? "since " + since.toLocaleDateString() : "";
    const roles = [];
    if (user.officer) roles.push(chip("Officer", "brass"));
    if (user.member) roles.push(chip("Member", "ice"));
    if (!user.officer && !user.member) {
      roles.push(chip("Not in the guild", "warn", "Syncing stores nothing until your Discord account is a guild member."));
    }
    $("roles").replaceChildren(...roles);
  } else {
    identity.textContent = "Not signed in";
    identity.removeAttribute("title");
    // Without a reachable keyring a sign-in cannot be kept: say why.
    const storeError = typeof status?.credentialStoreError === "string" ? status.credentialStoreError : "";
    const advice = storeError.startsWith("credential store locked")
      ? ". Unlock your keyring when your desktop asks (or in its Passwords and Keys app), then sign in."
      : ". Start your desktop's keyring (GNOME Keyring or KWallet), then sign in.";
    $("identity-detail").textContent = storeError ? shorten(storeError) + advice : "Uses your Discord account, the same as the website.";
    $("roles").replaceChildren();
  }
  updateSyncView({ paired });
  updateButtons();
}

// Asks who is signed in and shows it; rejects with the command's failure.
export async function refreshPairing() {
  showAccount(await invoke("pair_status"));
}

async function refreshPairingLogged() {
  try {
    await refreshPairing();
  } catch (error) {
    logActivity("could not read the sign-in state: " + error, "error");
  }
}

const signInCancelled = "sign-in cancelled";

// While the sign-in waits its address shows under the button, with Copy link
// and Cancel: a browser that started may still show nothing (another screen, a
// browser that failed after starting). When the browser program did fail, the
// reason is said too.
function showSignInLink(payload) {
  const url = typeof payload?.url === "string" ? payload.url : "";
  if (!url || !page.signingIn) return;
  $("sign-in-url").value = url;
  $("sign-in-link").hidden = false;
  trace("sign-in link", url);
  if (typeof payload?.reason !== "string") {
    $("sign-in-link-reason").textContent = "Continue in your browser. If it did not open, open this link in a browser:";
    return;
  }
  const reason = payload.reason;
  $("sign-in-link-reason").textContent = "Your browser did not open (" + shorten(reason) + "). Open this link in a browser to sign in:";
  logActivity("sign-in: " + reason + "; the sign-in link is shown to open by hand", "error");
  showToast("Your browser did not open. Copy the sign-in link from the Sync card and open it in a browser.", "error");
}

async function cancelSignIn() {
  try {
    await invoke("cancel_pair");
  } catch (error) {
    showToast("Could not cancel the sign-in: " + shorten(error), "error");
  }
}

function hideSignInLink() {
  $("sign-in-link").hidden = true;
  $("sign-in-url").value = "";
}

async function copySignInLink() {
  const url = $("sign-in-url").value;
  try {
    await navigator.clipboard.writeText(url);
  } catch {
    // The web view may refuse the page the clipboard; the shell writes it then.
    await invoke("write_clipboard", { text: url });
  }
  showToast("Sign-in link copied. Paste it into your browser.", "ok");
}

// Only the sign-in button waits: the rest of the page stays usable.
async function signIn() {
  page.signingIn = true;
  updateButtons();
  hideSignInLink();
  logActivity("opening your browser for Discord sign-in…");
  let signedIn = false;
  try {
    const result = await runBusy($("pair"), "Waiting for your browser…", () => invoke("pair"), "Signed in");
    signedIn = true;
    logActivity("signed in (Discord ID " + (result?.user?.id ?? "?") + ")", "ok");
    showToast("Signed in. Running the first sync now.", "ok");
  } catch (error) {
    if (error === signInCancelled) {
      logActivity("sign-in cancelled");
      showToast("Sign-in cancelled.", "info");
    } else {
      logActivity("sign-in failed: " + error, "error");
      showToast("Sign-in failed: " + shorten(error), "error");
    }
  } finally {
    page.signingIn = false;
    hideSignInLink();
    await refreshPairingLogged();
  }
  if (signedIn) await syncNow();
}

async function signOut() {
  setBusy(true);
  try {
    await runBusy($("logout"), "Signing out…", () => invoke("logout"));
    logActivity("signed out; this device was revoked on the site");
    showToast("Signed out. This device can no longer sync until you sign in again.", "info");
  } catch (error) {
    logActivity("sign-out failed: " + error, "error");
    showToast("Sign-out failed: " + shorten(error), "error");
  } finally {
    await refreshPairingLogged();
    setBusy(false);
  }
}

function updateAccountButtons() {
  $("pair").disabled = page.busy || page.signingIn;
  $("logout").disabled = page.busy || page.signingIn;
}

export function setUpAccount() {
  onBusyChange(updateAccountButtons);
  $("pair").addEventListener("click", signIn);
  $("logout").addEventListener("click", signOut);
  $("copy-sign-in-url").addEventListener("click", () =>
    copySignInLink().catch((error) => showToast("Could not copy the link: " + shorten(error), "error")));
  $("cancel-sign-in").addEventListener("click", cancelSignIn);
  $("sign-in-url").addEventListener("focus", (event) => event.target.select());
  listen("sign-in-url", showSignInLink);
}
