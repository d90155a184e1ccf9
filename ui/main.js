// Start-up: insert the icons, wire every section to its controls and events,
// then run the start-up sequence (sign-in state, addon updates, clients and
// characters, status). The Sync card leaves "Starting" when it ends, whether
// or not it failed.
import { refreshPairing, setUpAccount } from "./account.js";
import { logActivity, setUpActivity } from "./activity.js";
import { invoke, listen } from "./channel.js";
import { setUpClients } from "./clients.js";
import { insertIcons } from "./icons.js";
import { rescanAll, setUpRescan } from "./rescan.js";
import { drawScene } from "./scene.js";
import { loadStatus, setUpSettings } from "./settings.js";
import { setBusy, updateButtons, updateSyncView } from "./state.js";
import { setUpSyncCard } from "./sync-card.js";
import { shorten } from "./text.js";
import { showToast } from "./toasts.js";
import { trace } from "./trace.js";
import { checkForUpdate, showVersion, startUpdates } from "./updates.js";

async function startUp() {
  setBusy(true);
  try {
    await refreshPairing();
    const messages = await invoke("update_addons");
    for (const text of Array.isArray(messages) ? messages : []) logActivity("addon: " + text);
    await rescanAll();
    try {
      await loadStatus();
    } catch (error) {
      logActivity("status load failed: " + error, "error");
    }
    checkForUpdate(true);
  } catch (error) {
    logActivity("startup error: " + error, "error");
    showToast("Something went wrong at startup: " + shorten(error), "error");
  } finally {
    updateSyncView({ ready: true });
    setBusy(false);
  }
}

drawScene();
insertIcons();
setUpActivity();
setUpSyncCard();
setUpAccount();
setUpSettings();
setUpClients();
setUpRescan();
// A button that showed its own feedback is enabled again by runBusy; the
// page's busy and sign-in rules then decide.
document.addEventListener("feedbackend", updateButtons);
document.addEventListener("focusin", (event) => trace("focus", event.target.id || event.target.textContent.trim()));
// Once the page has laid out and painted at a new size (two frames later).
addEventListener("resize", () => requestAnimationFrame(() => requestAnimationFrame(() => trace("layout", innerWidth + "x" + innerHeight))));
listen("prefs-changed", () => loadStatus().catch(() => {}));
startUpdates();
showVersion();
startUp();
