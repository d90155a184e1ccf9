// A plain first page: the version and what get_status answers.
import { invoke, listen } from "./channel.js";

const $ = (id) => document.getElementById(id);

async function showVersion() {
  try {
    $("version").textContent = "v" + (await invoke("app_version"));
  } catch (error) {
    $("version").textContent = "version unknown: " + error;
  }
}

async function showStatus() {
  try {
    const status = await invoke("get_status");
    $("status").textContent = JSON.stringify(status, null, 2);
    $("status").dataset.state = "loaded";
  } catch (error) {
    $("status").textContent = "get_status failed: " + error;
    $("status").dataset.state = "failed";
  }
}

function note(text) {
  $("events").textContent = `${new Date().toLocaleTimeString()} ${text}`;
}

listen("prefs-changed", () => {
  note("preferences changed");
  showStatus();
});
listen("tray-check-update", () => note("update check asked from the tray"));
listen("sync-started", () => note("sync started"));
listen("sync-state", (result) => note("sync finished: " + JSON.stringify(result)));

showVersion();
showStatus();
