// The Sync card: the state pill, when the last sync ran, what it said, its
// chips, Sync now and Resume auto-sync, and the two sync events.
import { adviceFor } from "./advice.js";
import { logActivity } from "./activity.js";
import { runBusy, showsFeedback } from "./busy.js";
import { invoke, listen } from "./channel.js";
import { chip } from "./chips.js";
import { restartAnimation } from "./motion.js";
import { rescanAll } from "./rescan.js";
import { loadStatus } from "./settings.js";
import { siteHost } from "./site.js";
import { onBusyChange, onSyncViewChange, page, setBusy, syncView, updateSyncView } from "./state.js";
import { fullDateTime, parseDate, plural, relativeTime, shorten } from "./text.js";
import { showToast } from "./toasts.js";
import { trace } from "./trace.js";

export const rerenderEvery = 30000;
export const alreadyRunning = "a sync is already running";

const $ = (id) => document.getElementById(id);

const states = {
  starting: { pill: "Starting", message: () => "" },
  syncing: { pill: "Syncing", message: () => "Reading what the addon captured and checking in with " + siteHost + "…" },
  "signed-out": {
    pill: "Signed out",
    message: () =>
      "The Companion uploads what the addon captures to " + siteHost + " and brings raid assignments back into the game.",
  },
  paused: { pill: "Paused", message: () => "Auto-sync is paused from the tray menu. Sync now still works." },
  failed: { pill: "Failed", message: (last) => adviceFor(last?.error || "unknown error") },
  ok: { pill: "Synced", message: (last) => last?.message || "Synced." },
  idle: {
    pill: "Not synced",
    message: () => "The app syncs on its own when you /reload, log out or quit the game. Or press Sync now.",
  },
};

export function syncState(view = syncView) {
  if (!view.ready) return "starting";
  if (view.syncing) return "syncing";
  if (!view.paired) return "signed-out";
  if (view.paused) return "paused";
  if (view.last?.ok === false) return "failed";
  if (view.last?.ok === true) return "ok";
  return "idle";
}

function renderWhen(view) {
  const when = $("sync-when");
  const at = parseDate(view.last?.at);
  let text;
  let title = "";
  if (!view.ready) text = "Checking…";
  else if (!view.paired) text = "Sign in to start syncing";
  else if (at) {
    text = (view.last.ok === true ? "Last synced" : "Last attempt") + " " + relativeTime(at);
    title = fullDateTime(at);
  } else text = "Not synced yet";
  when.textContent = text;
  if (title) when.title = title;
  else when.removeAttribute("title");
}

function renderChips(view) {
  const chips = [];
  const last = view.last;
  if (!view.syncing && view.paired && last?.ok === true) {
    const n = Array.isArray(last.characters) ? last.characters.length : 0;
    if (n > 0) chips.push(chip(plural(n, "character") + " uploaded", "ice"));
    if (String(last.message ?? "").includes("/reload")) chips.push(chip("/reload to apply", "violet"));
  }
  if (view.ready && view.paired && !view.autoSync) chips.push(chip("Auto-sync off"));
  $("sync-chips").replaceChildren(...chips);
}

export function renderSyncCard() {
  const view = syncView;
  const state = syncState(view);
  $("sync-card").dataset.state = state;
  $("sync-pill").dataset.state = state;
  $("sync-pill-text").textContent = states[state].pill;
  renderWhen(view);
  const message = states[state].message(view.last);
  const status = $("sync-status");
  if (status.textContent !== message) status.textContent = message;
  renderChips(view);
  $("resume").hidden = !(view.paused && view.paired);
  const chips = [...$("sync-chips").children].map((c) => c.textContent);
  trace("sync card", [state, states[state].pill, message, ...chips].join(" | "));
}

function updateSyncButton() {
  const button = $("sync");
  if (showsFeedback(button)) {
    trace("sync button", "showing progress");
    return;
  }
  button.disabled = page.busy || !page.paired;
  trace("sync button", button.hidden ? "hidden" : button.disabled ? "disabled" : "enabled");
}

function waitForSyncState() {
  return new Promise((resolve) => page.syncWaiters.push(resolve));
}

function glow(ok) {
  const card = $("sync-card");
  card.classList.remove("glow-ok", "glow-failed");
  restartAnimation(card, ok ? "glow-ok" : "glow-failed");
}

export function squeezeLogo() {
  restartAnimation($("logo"), "squeeze");
}

export async function syncNow() {
  page.manualPending = true;
  setBusy(true);
  try {
    await runBusy(
      $("sync"),
      "Syncing…",
      async () => {
        try {
          return await invoke("sync_now");
        } catch (error) {
          if (error === alreadyRunning) {
            showToast("A sync is already running. Its result will show here.", "info");
            return undefined;
          }
          // Reported by the sync-state handler, once.
          throw error;
        }
      },
      (result) => (result !== undefined && result !== null ? "Synced" : null),
    );
  } catch {
    // The failure reaches the card through sync-state.
  } finally {
    setBusy(false);
  }
}

function onSyncStarted() {
  updateSyncView({ syncing: true });
  const button = $("sync");
  if (showsFeedback(button)) return;
  // The buttons are updated when the feedback ends ("feedbackend").
  runBusy(button, "Syncing…", waitForSyncState, (r) => (r?.ok === true ? "Synced" : null)).catch(() => {});
}

async function onSyncStateEvent(r) {
  const result = r ?? {};
  const manual = page.manualPending;
  page.manualPending = false;
  const waiters = page.syncWaiters.splice(0);
  for (const wake of waiters) wake(result);

  updateSyncView({ syncing: false, last: result });
  glow(result.ok === true);
  const prefix = manual ? "sync" : "auto-sync";
  if (result.ok === true) {
    logActivity(prefix + ": " + (result.message || "ok"), "ok");
    if (manual) {
      squeezeLogo();
      showToast(result.message || "Synced.", "ok");
    }
    page.lastAutoError = null;
  } else {
    const e = result.error || "unknown error";
    logActivity(prefix + " failed: " + e, "error");
    if (manual || e !== page.lastAutoError) showToast("Sync failed. " + adviceFor(e), "error");
    page.lastAutoError = manual ? null : e;
  }

  try {
    await rescanAll();
  } catch (error) {
    logActivity("refresh failed: " + error, "error");
  }
  await loadStatus().catch(() => {});
}

async function resume() {
  try {
    await runBusy($("resume"), "Resuming…", () => invoke("set_prefs", { fields: { paused: false } }));
    updateSyncView({ paused: false });
    logActivity("auto-sync resumed");
    showToast("Auto-sync resumed.", "ok");
  } catch (error) {
    logActivity("could not resume auto-sync: " + error, "error");
    showToast("Could not resume auto-sync: " + shorten(error), "error");
  }
}

export function setUpSyncCard() {
  onSyncViewChange(renderSyncCard);
  onBusyChange(updateSyncButton);
  $("sync").addEventListener("click", syncNow);
  $("resume").addEventListener("click", resume);
  $("logo").addEventListener("click", squeezeLogo);
  listen("sync-started", onSyncStarted);
  listen("sync-state", onSyncStateEvent);
  setInterval(renderSyncCard, rerenderEvery);
  renderSyncCard();
}
