// Detecting the clients and reading their characters again, from the Rescan
// button and after every sync.
import { logActivity } from "./activity.js";
import { runBusy } from "./busy.js";
import { refreshCharacters } from "./characters.js";
import { refreshInstalls } from "./clients.js";
import { onBusyChange, page, setBusy } from "./state.js";
import { shorten } from "./text.js";
import { showToast } from "./toasts.js";

const $ = (id) => document.getElementById(id);

export async function rescanAll() {
  return refreshCharacters(await refreshInstalls());
}

async function rescan() {
  setBusy(true);
  try {
    await runBusy($("refresh"), "Scanning…", rescanAll, "Up to date");
  } catch (error) {
    logActivity("rescan failed: " + error, "error");
    showToast("Rescan failed: " + shorten(error), "error");
  } finally {
    setBusy(false);
  }
}

export function setUpRescan() {
  onBusyChange(() => {
    const button = $("refresh");
    if (button.dataset.feedback !== "1") button.disabled = page.busy;
  });
  $("refresh").addEventListener("click", rescan);
}
