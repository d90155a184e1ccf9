// The "Game clients" card: one row per detected client with its addon state
// and install button, and the form that adds a game folder.
import { logActivity } from "./activity.js";
import { runBusy } from "./busy.js";
import { invoke } from "./channel.js";
import { refreshCharacters } from "./characters.js";
import { chip } from "./chips.js";
import { emptyPanel } from "./empty-panel.js";
import { icon } from "./icons.js";
import { restartAnimation } from "./motion.js";
import { gameFolderExample } from "./site.js";
import { page } from "./state.js";
import { shorten } from "./text.js";
import { showToast } from "./toasts.js";
import { trace } from "./trace.js";
import { updateReady } from "./versions.js";

const $ = (id) => document.getElementById(id);

let renderedKey = null;

export function displayName(client) {
  return client === "_forever_" || client === "_classic_beta_" ? "WoW Forever" : String(client ?? "");
}

function installButton(install, ready) {
  const button = document.createElement("button");
  button.type = "button";
  const hasAddon = !!install.addonVersion;
  const text = !hasAddon ? "Install addon" : ready ? "Update addon" : "Reinstall";
  button.className = "button small " + (!hasAddon || ready ? "primary" : "quiet");
  button.insertAdjacentHTML("afterbegin", icon("download"));
  const label = document.createElement("span");
  label.className = "label";
  label.textContent = text;
  button.append(label);
  button.addEventListener("click", () => installInto(install, button));
  return button;
}

function clientRow(install) {
  const row = document.createElement("li");
  row.className = "client";
  const tile = document.createElement("span");
  tile.className = "tile";
  tile.insertAdjacentHTML("afterbegin", icon("sword"));

  const text = document.createElement("div");
  text.className = "client-text";
  const name = document.createElement("p");
  name.className = "client-name";
  name.textContent = displayName(install.client);
  const path = document.createElement("p");
  path.className = "client-path";
  path.textContent = install.path ?? "";
  path.title = install.path ?? "";
  const chips = document.createElement("div");
  chips.className = "chips";
  const ready = updateReady(install.addonVersion, page.shippedVersion);
  if (install.addonVersion) {
    chips.append(
      ready ? chip("Addon " + install.addonVersion + " · update ready", "warn") : chip("Addon " + install.addonVersion, "ok"),
    );
  } else {
    chips.append(chip("Addon missing", "warn"));
  }
  if (install.running) chips.append(chip("Game running", "live"));
  const svPaths = Array.isArray(install.svPaths) ? install.svPaths : [];
  if (svPaths.length > 1) chips.append(chip(svPaths.length + " WoW accounts"));
  else if (!install.svPath) chips.append(chip("No saved data yet"));
  text.append(name, path, chips);

  row.append(tile, text, installButton(install, ready));
  return row;
}

// Draws the clients unless nothing changed since the last drawing.
export function drawClients() {
  const installs = page.installs;
  const key = JSON.stringify([installs, page.shippedVersion]);
  if (key === renderedKey) return;
  renderedKey = key;
  trace("clients", installs.map((i) => displayName(i.client) + " " + (i.addonVersion ?? "no addon")).join(", ") || "none");
  $("add-root-path").placeholder =
    installs.length > 0
      ? "Another WoW folder, e.g. " + gameFolderExample
      : "Your World of Warcraft folder, e.g. " + gameFolderExample;
  const box = $("installs");
  box.removeAttribute("aria-busy");
  if (installs.length === 0) {
    box.replaceChildren(
      emptyPanel("search", "No WoW Forever client found", "Add the folder you installed World of Warcraft into, below."),
    );
    return;
  }
  const list = document.createElement("ul");
  list.className = "client-list";
  list.append(...installs.map(clientRow));
  box.replaceChildren(list);
}

function keepInstalls(list) {
  page.installs = Array.isArray(list) ? list : [];
  drawClients();
  return page.installs;
}

// Detects the clients again, redraws them, and gives the list.
export async function refreshInstalls() {
  return keepInstalls(await invoke("detect_installs"));
}

async function installInto(install, button) {
  try {
    const message = await runBusy(
      button,
      install.addonVersion ? "Updating…" : "Installing…",
      () => invoke("install_addon", { installPath: install.path }),
      "Done",
    );
    logActivity(message, "ok");
    showToast(install.running ? message + ". /reload in game to load it." : message, "ok");
    await refreshInstalls();
  } catch (error) {
    logActivity("addon install failed: " + error, "error");
    showToast("Addon install failed: " + shorten(error), "error");
  }
}

function markInvalid(field) {
  field.classList.add("invalid");
  field.setAttribute("aria-invalid", "true");
  restartAnimation(field, "shake");
}

function clearInvalid(field) {
  field.classList.remove("invalid", "shake");
  field.removeAttribute("aria-invalid");
}

async function addFolder(event) {
  event.preventDefault();
  const field = $("add-root-path");
  const text = field.value.trim();
  if (!text) {
    markInvalid(field);
    field.focus();
    return;
  }
  clearInvalid(field);
  try {
    const list = await runBusy($("add-root"), "Adding…", () => invoke("add_custom_root", { path: text }), "Added");
    const n = Array.isArray(list) ? list.length : 0;
    logActivity("added client folder " + text + ": " + n + " client(s) found", "ok");
    showToast("Folder added. " + n + " WoW Forever client" + (n === 1 ? "" : "s") + " found.", "ok");
    field.value = "";
    await refreshCharacters(keepInstalls(list));
  } catch (error) {
    markInvalid(field);
    logActivity("could not add folder: " + error, "error");
    showToast("Could not add that folder: " + shorten(error), "error");
  }
}

export function setUpClients() {
  $("add-root-form").addEventListener("submit", addFolder);
  $("add-root-path").addEventListener("input", (event) => clearInvalid(event.target));
}
