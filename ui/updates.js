// The page's side of self-update: the version line, the update check and its
// schedule, the update banner with download progress and the restart
// countdown, and "Copy diagnostics".
import { invoke, listen } from "./channel.js";
import { activityText, logActivity } from "./activity.js";
import { runBusy } from "./busy.js";
import { siteHost } from "./site.js";
import { shorten } from "./text.js";
import { showToast } from "./toasts.js";

export const CHECK_INTERVAL_MS = 3_600_000;
export const FOCUS_RECHECK_MS = 300_000;
const COUNTDOWN_SECONDS = 3;
const NOTES_LENGTH = 180;
const DIAGNOSTICS_LOG_LENGTH = 4000;

const $ = (id) => document.getElementById(id);

const state = {
  pendingUpdate: null,
  lastCheckAt: 0,
  checking: false,
  installing: false,
};
let restarting = false;
let countdownTimer = null;

const show = (id, shown) => {
  const element = $(id);
  if (element) element.hidden = !shown;
};
const setText = (id, text) => {
  const element = $(id);
  if (element) element.textContent = text;
};

function setStatus(text, mark) {
  const status = $("update-status");
  if (!status) return;
  status.textContent = text;
  status.classList.toggle("available", mark === "available");
  status.classList.toggle("failed", mark === "failed");
}

// A fraction from 0 to 1, or null for the sweeping indeterminate bar.
function setProgress(fraction) {
  const bar = $("update-progress");
  if (!bar) return;
  bar.hidden = false;
  if (fraction === null) {
    bar.removeAttribute("value");
  } else {
    bar.value = fraction;
  }
}

const appVersion = () => invoke("app_version");

export async function showVersion() {
  try {
    setText("version", "v" + (await appVersion()));
  } catch (error) {
    logActivity("could not read the app version: " + error, "error");
  }
}

function notesText(update) {
  const notes = String(update.body ?? "").replace(/\s+/g, " ").trim().slice(0, NOTES_LENGTH);
  return notes || "Install to update in place.";
}

function showUpdate(update) {
  setText("update-title", "Update " + update.version + " available");
  if (update.packageManaged) {
    setText(
      "update-text",
      "Zestwick Companion " + update.version + " is out. This copy is managed by your system's package manager: " +
        "update it there, or download it from " + siteHost + ".",
    );
  } else {
    setText("update-text", "You have " + update.currentVersion + ". " + notesText(update));
  }
  show("update-install", !update.packageManaged);
  const install = $("update-install");
  if (install) install.disabled = false;
  show("update-dismiss", true);
  show("update-restart", false);
  show("update-progress", false);
  show("update-banner", true);
}

export async function checkForUpdate(silent) {
  if (state.checking || state.installing) return;
  state.checking = true;
  const button = $("check-update");
  if (button) {
    button.disabled = true;
    button.classList.add("spinning");
  }
  if (!silent) setStatus("checking for updates…");
  try {
    const v = await appVersion();
    const update = await invoke("update_check");
    state.lastCheckAt = Date.now();
    if (!update || update.version === v) {
      state.pendingUpdate = null;
      show("update-banner", false);
      invoke("set_update_available", { version: null }).catch(() => {});
      const now = new Date();
      const at = String(now.getHours()).padStart(2, "0") + ":" + String(now.getMinutes()).padStart(2, "0");
      setStatus("up to date · checked " + at);
      if (!silent) {
        logActivity("you are on the latest version (v" + v + ")");
        showToast("You're on the latest version (v" + v + ").", "ok");
      }
    } else {
      logActivity("update available: v" + update.version + " (you have v" + v + ")");
      state.pendingUpdate = update;
      setStatus("update " + update.version + " available", "available");
      invoke("set_update_available", { version: update.version }).catch(() => {});
      showUpdate(update);
    }
  } catch (error) {
    setStatus("update check failed · try again", "failed");
    logActivity("update check failed: " + error, "error");
    if (!silent) showToast("Update check failed: " + shorten(error), "error");
  } finally {
    state.checking = false;
    if (button) {
      button.disabled = false;
      button.classList.remove("spinning");
    }
  }
}

// The header's button and the tray's item: show a pending update again, else check.
export function requestCheck() {
  if (state.pendingUpdate) {
    show("update-banner", true);
    return;
  }
  checkForUpdate(false);
}

export async function installUpdate() {
  const update = state.pendingUpdate;
  if (!update || state.installing) return;
  state.installing = true;
  show("update-install", false);
  show("update-restart", false);
  show("update-dismiss", false);
  setText("update-text", "Downloading the update…");
  setProgress(null);

  let total = 0;
  let received = 0;
  const stop = listen("update-progress", (progress) => {
    if (progress?.event === "Started") {
      total = progress.data?.contentLength || 0;
      logActivity("update download started (" + Math.round(total / 1024) + " KB)");
      setProgress(total > 0 ? 0 : null);
    } else if (progress?.event === "Progress") {
      received += progress.data?.chunkLength || 0;
      if (total > 0) {
        const f = Math.min(1, received / total);
        setProgress(f);
        setText("update-text", "Downloading the update… " + Math.round(100 * f) + "%");
      }
    } else if (progress?.event === "Finished") {
      setProgress(null);
      setText("update-text", "Installing…");
    }
  });
  try {
    await invoke("update_install");
  } catch (error) {
    state.installing = false;
    show("update-progress", false);
    show("update-install", true);
    $("update-install").disabled = false;
    show("update-dismiss", true);
    setText("update-title", "Update " + update.version + " failed");
    setText("update-text", shorten(error, 220));
    logActivity("update failed: " + error, "error");
    showToast("The update failed. Try again, or download it from " + siteHost + ".", "error");
    return;
  } finally {
    stop();
  }
  logActivity("update " + update.version + " installed; restarting", "ok");
  setProgress(1);
  setText("update-title", "Updated to " + update.version);
  show("update-restart", true);
  countDown(COUNTDOWN_SECONDS);
}

function countDown(n) {
  if (restarting) return;
  if (n === 0) {
    restartApp();
    return;
  }
  setText("update-text", "Restarting in " + n + "…");
  countdownTimer = setTimeout(() => countDown(n - 1), 1000);
}

export async function restartApp() {
  if (restarting) return;
  restarting = true;
  clearTimeout(countdownTimer);
  setText("update-text", "Restarting…");
  try {
    await invoke("app_restart");
  } catch (error) {
    // "Restart now" stays usable: the player may try again or reopen the app.
    restarting = false;
    logActivity("restart failed: " + error + ". Close and reopen the app.", "error");
    showToast("Restart failed. Close and reopen the app to finish the update.", "error");
  }
}

async function writeClipboard(text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // The web view may refuse the page the clipboard; the shell writes it then.
    await invoke("write_clipboard", { text });
  }
}

export async function diagnosticsText() {
  const [status, pairing, version] = await Promise.all([invoke("get_status"), invoke("pair_status"), appVersion()]);
  const clients = status?.installs ?? [];
  const user = pairing?.paired ? pairing.user : null;
  const lines = [
    "Zestwick Companion v" + version,
    "paired: " +
      (user
        ? "Discord " + user.id + " (member: " + (user.member === true) + ", officer: " + (user.officer === true) + ")"
        : "no"),
    "addon (bundled): v" + status?.addonVersion,
  ];
  for (const c of clients) {
    lines.push("client " + c.client + ": addon " + (c.addonVersion || "missing") + " · " + c.path);
    lines.push(
      "  exe: " + (c.executable || "?") + " · running: " + (c.running === true ? "yes" : "no") +
        " · savedVariables: " + (c.svPath || "none"),
    );
  }
  lines.push("", activityText().slice(0, DIAGNOSTICS_LOG_LENGTH));
  return lines.join("\n");
}

async function copyDiagnostics(button) {
  try {
    await runBusy(
      button,
      "Copying…",
      async () => {
        await writeClipboard(await diagnosticsText());
        logActivity("diagnostics copied to the clipboard", "ok");
        showToast("Diagnostics copied. Paste them to an officer when asking for help.", "ok");
      },
      "Copied",
    );
  } catch (error) {
    logActivity("could not copy diagnostics: " + error, "error");
    showToast("Could not copy diagnostics: " + shorten(error), "error");
  }
}

// Wires the header button, the banner, the tray's event, the hourly and
// focus checks and the diagnostics button. The first check is the start-up's.
export function startUpdates() {
  $("check-update")?.addEventListener("click", requestCheck);
  $("update-install")?.addEventListener("click", installUpdate);
  $("update-restart")?.addEventListener("click", restartApp);
  $("update-dismiss")?.addEventListener("click", () => show("update-banner", false));
  const diagnostics = $("diagnostics");
  diagnostics?.addEventListener("click", () => copyDiagnostics(diagnostics));
  listen("tray-check-update", requestCheck);
  setInterval(() => checkForUpdate(true), CHECK_INTERVAL_MS);
  window.addEventListener("focus", () => {
    if (Date.now() - state.lastCheckAt > FOCUS_RECHECK_MS) checkForUpdate(true);
  });
}
