// The "Characters" card: every character the addon captured, merged across all
// SavedVariables files (the latest capture of each wins), newest first.
import { logActivity } from "./activity.js";
import { invoke } from "./channel.js";
import { emptyPanel } from "./empty-panel.js";
import { fullDateTime, plural, relativeTime } from "./text.js";
import { trace } from "./trace.js";

const $ = (id) => document.getElementById(id);

export const classColours = {
  warrior: "#c69b6d",
  paladin: "#f48cba",
  hunter: "#aad372",
  rogue: "#fff468",
  priest: "#ffffff",
  shaman: "#2a8cf0",
  mage: "#3fc7eb",
  warlock: "#8788ee",
  druid: "#ff7c0a",
  deathknight: "#c41e3a",
};

export const fadeStep = 35;
export const fadeSteps = 12;

let renderedKey = null;
let schemaText = null;

export function classColour(className) {
  const key = String(className ?? "").toLowerCase().replace(/[\s_-]/g, "");
  return Object.hasOwn(classColours, key) ? classColours[key] : null;
}

// Each SavedVariables path once, in client order.
export function savedVariablesFiles(installs) {
  const files = [];
  for (const install of installs ?? []) {
    const paths = Array.isArray(install.svPaths) && install.svPaths.length > 0
      ? install.svPaths
      : install.svPath ? [install.svPath] : [];
    for (const path of paths) if (!files.includes(path)) files.push(path);
  }
  return files;
}

const capturedAt = (record) => Number(record?.capturedAt) || 0;

function details(record) {
  const level = record.level && Number(record.level) !== 0 ? "Level " + record.level : "";
  const kind = [record.specName, record.className].filter((part) => part).join(" ");
  return [level, kind].filter((part) => part).join(" · ") || "No details yet";
}

function characterCard(record, index) {
  const card = document.createElement("li");
  card.className = "character";
  card.style.animationDelay = Math.min(index, fadeSteps) * fadeStep + "ms";
  const colour = classColour(record.className);
  if (colour) card.style.setProperty("--class-colour", colour);
  const name = document.createElement("p");
  name.className = "character-name";
  name.textContent = record.name || "Unknown";
  const line = document.createElement("p");
  line.className = "character-details";
  line.textContent = details(record);
  card.append(name, line);
  if (record.capturedAt !== undefined && record.capturedAt !== null) {
    const at = new Date(capturedAt(record) * 1000);
    const updated = document.createElement("p");
    updated.className = "character-updated";
    updated.textContent = "updated " + relativeTime(at);
    updated.title = fullDateTime(at);
    card.append(updated);
  }
  return card;
}

export async function refreshCharacters(installs) {
  const files = savedVariablesFiles(installs);
  const kept = new Map();
  let acks = 0;
  let readOne = false;
  for (const path of files) {
    let capture;
    try {
      capture = await invoke("read_profiles", { svPath: path });
    } catch (error) {
      logActivity("could not read " + path + ": " + error, "error");
      continue;
    }
    readOne = true;
    const characters = capture?.characters && typeof capture.characters === "object" ? capture.characters : {};
    for (const [key, record] of Object.entries(characters)) {
      const held = kept.get(key);
      if (!held || capturedAt(record) > capturedAt(held)) kept.set(key, record ?? {});
    }
    if (capture?.acks && typeof capture.acks === "object") acks += Object.keys(capture.acks).length;
    schemaText =
      capture?.schemaVersion !== undefined && capture?.schemaVersion !== null
        ? String(capture.schemaVersion)
        : (schemaText ?? "?");
  }
  // A stable sort keeps the order in which the keys were first met on ties.
  const list = [...kept.values()].sort((a, b) => capturedAt(b) - capturedAt(a));

  $("captures").textContent = list.length === 0 ? "none yet" : plural(list.length, "character");
  $("captures-note").textContent = readOne
    ? plural(acks, "assignment update") + " acknowledged in game · data schema " + schemaText
    : "";

  const key = JSON.stringify([
    list.map((c) => [c.name, c.level, c.className, c.specName, c.capturedAt]),
    list.length === 0 && files.length > 0,
  ]);
  if (key === renderedKey) return list;
  renderedKey = key;
  trace("characters", list.map((c) => c.name || "Unknown").join(", ") || "none");
  const box = $("characters");
  box.removeAttribute("aria-busy");
  if (list.length === 0) {
    box.replaceChildren(
      emptyPanel(
        "character",
        files.length > 0 ? "No characters captured yet" : "No saved data yet",
        "Log in to a character with the addon enabled, then /reload or log out.",
      ),
    );
    return list;
  }
  const grid = document.createElement("ul");
  grid.className = "character-grid";
  grid.append(...list.map(characterCard));
  box.replaceChildren(grid);
  return list;
}
