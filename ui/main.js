// A plain first page: the version and what get_status answers.
import { invoke, listen } from "./channel.js";
import { drawScene } from "./scene.js";
import { checkForUpdate, showVersion, startUpdates } from "./updates.js";

const $ = (id) => document.getElementById(id);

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
listen("sync-started", () => note("sync started"));
listen("sync-state", (result) => note("sync finished: " + JSON.stringify(result)));

drawScene();
startUpdates();
showVersion();
showStatus().then(() => checkForUpdate(true));
