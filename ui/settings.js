// The Settings card and the status load that feeds it and the Sync card.
import { logActivity } from "./activity.js";
import { invoke } from "./channel.js";
import { drawClients } from "./clients.js";
import { autostartName } from "./site.js";
import { page, updateSyncView } from "./state.js";
import { shorten } from "./text.js";
import { showToast } from "./toasts.js";

const $ = (id) => document.getElementById(id);

const AUTOSYNC_NOTE = "When the game starts or exits, after /reload, and every 10 minutes.";

// Who syncs when another program (zestwick-cli watch) runs this folder's auto-sync.
function autoSyncNote(elsewhere) {
  if (!elsewhere || typeof elsewhere !== "object") return AUTOSYNC_NOTE;
  const program = String(elsewhere.program ?? "another program");
  const pid = Number.isInteger(elsewhere.pid) && elsewhere.pid > 0 ? " (pid " + elsewhere.pid + ")" : "";
  return "Runs in " + program + pid + "; this window leaves the syncing to it.";
}

// The switch's name inside a sentence: "start with Windows", "start at login".
const autostartInText = autostartName.charAt(0).toLowerCase() + autostartName.slice(1);

export async function loadStatus() {
  const status = await invoke("get_status");
  const prefs = status?.prefs ?? {};
  $("pref-autosync").checked = prefs.autoSync !== false;
  $("pref-autosync-note").textContent = autoSyncNote(status?.autoSyncElsewhere);
  $("pref-autoinstall").checked = prefs.autoInstallAddon !== false;
  $("pref-notify").checked = prefs.notify !== false;
  $("pref-autostart").checked = status?.autostart === true;
  $("pref-autoinstall-note").textContent =
    "Installs the addon that ships with this app (v" + status?.addonVersion + ") into your WoW Forever client.";
  page.shippedVersion = status?.addonVersion ?? null;
  drawClients();
  const fields = { paused: prefs.paused === true, autoSync: $("pref-autosync").checked };
  if (prefs.lastSync && typeof prefs.lastSync === "object" && prefs.lastSync.at) fields.last = prefs.lastSync;
  updateSyncView(fields);
  return status;
}

async function savePreference(key, value, input) {
  try {
    await invoke("set_prefs", { fields: { [key]: value } });
    logActivity(key + " = " + value);
    return true;
  } catch (error) {
    input.checked = !value;
    logActivity("could not save " + key + ": " + error, "error");
    showToast("Could not save that setting: " + shorten(error), "error");
    return false;
  }
}

async function changeAutostart() {
  const input = $("pref-autostart");
  input.disabled = true;
  try {
    const enabled = await invoke("set_autostart", { enabled: input.checked });
    input.checked = enabled === true;
    logActivity(autostartInText + " " + (enabled === true ? "enabled" : "disabled"));
  } catch (error) {
    input.checked = false;
    logActivity("autostart failed: " + error, "error");
    showToast("Could not change " + autostartInText + ": " + shorten(error), "error");
  } finally {
    input.disabled = false;
  }
}

export function setUpSettings() {
  $("pref-autostart-name").textContent = autostartName;
  const autoSync = $("pref-autosync");
  autoSync.addEventListener("change", async () => {
    const value = autoSync.checked;
    if (await savePreference("autoSync", value, autoSync)) updateSyncView({ autoSync: value });
  });
  const autoInstall = $("pref-autoinstall");
  autoInstall.addEventListener("change", () => savePreference("autoInstallAddon", autoInstall.checked, autoInstall));
  const notify = $("pref-notify");
  notify.addEventListener("change", () => savePreference("notify", notify.checked, notify));
  $("pref-autostart").addEventListener("change", changeAutostart);
}
