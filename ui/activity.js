// The Activity card: the newest 200 things the page did or saw, newest first,
// with a count badge that turns red when an error arrives while it is closed.
//
// Where closing the window ends the page (a browser window), the program
// keeps the log for the page opened next: at start the page asks for what
// was kept ("kept_activity") and shows it below what it has logged since,
// then hands every new entry over ("keep_activity"), one call after the
// other so the program keeps them in order. A program that keeps nothing
// (the command is unknown there) leaves the page's log its own.
import { invoke } from "./channel.js";
import { trace } from "./trace.js";

export const activityLimit = 200;
const entries = [];

// "asking" until the program answered at start, then "yes" or "no".
let keeping = "asking";
// Entries logged while asking, oldest first.
let unsent = [];
let handedOver = Promise.resolve();

const $ = (id) => document.getElementById(id);

function twoDigitTime(date) {
  return date.toLocaleTimeString(undefined, { hour: "2-digit", minute: "2-digit", second: "2-digit" });
}

function isOpen() {
  return $("activity").dataset.open === "true";
}

function entryItem(entry) {
  const item = document.createElement("li");
  item.className = "log-entry";
  item.dataset.tone = entry.tone;
  const time = document.createElement("time");
  time.dateTime = entry.at.toISOString();
  time.textContent = twoDigitTime(entry.at);
  const text = document.createElement("span");
  text.className = "log-text";
  text.textContent = entry.message;
  item.append(time, text);
  return item;
}

function showCount() {
  $("log-count").textContent = String(entries.length);
}

function handOver(list) {
  handedOver = handedOver
    .then(() => invoke("keep_activity", { entries: list }))
    .catch((error) => trace("activity-kept", "not kept: " + error, true));
}

export function logActivity(message, tone = "info") {
  const entry = { at: new Date(), message: String(message), tone };
  entries.unshift(entry);
  trace("activity", tone + " " + message, true);
  const log = $("log");
  log.querySelector(".log-empty")?.remove();
  log.prepend(entryItem(entry));
  while (entries.length > activityLimit) {
    entries.pop();
    log.lastElementChild.remove();
  }
  showCount();
  if (tone === "error" && !isOpen()) $("log-count").classList.add("alert");
  const kept = { at: entry.at.toISOString(), message: entry.message, tone };
  if (keeping === "yes") handOver([kept]);
  else if (keeping === "asking") unsent.push(kept);
}

// Shows what the program kept of an earlier page's log, below the entries
// this page has logged since it started.
async function restoreActivity() {
  let earlier;
  try {
    earlier = await invoke("kept_activity");
  } catch {
    keeping = "no";
    unsent = [];
    return;
  }
  const log = $("log");
  for (const kept of Array.isArray(earlier) ? earlier : []) {
    if (entries.length >= activityLimit) break;
    const at = new Date(kept?.at);
    if (typeof kept?.message !== "string" || typeof kept?.tone !== "string" || Number.isNaN(at.getTime())) continue;
    const entry = { at, message: kept.message, tone: kept.tone };
    entries.push(entry);
    log.querySelector(".log-empty")?.remove();
    log.append(entryItem(entry));
  }
  showCount();
  keeping = "yes";
  if (unsent.length > 0) handOver(unsent);
  unsent = [];
}

// The log as text, newest first, one entry per line.
export function activityText() {
  return entries.map((entry) => "[" + entry.at.toLocaleTimeString() + "] " + entry.message).join("\n");
}

export function setActivityOpen(open) {
  $("activity").dataset.open = String(open);
  $("activity-toggle").setAttribute("aria-expanded", String(open));
  $("activity-body").hidden = !open;
  if (open) $("log-count").classList.remove("alert");
}

export function setUpActivity() {
  $("activity-toggle").addEventListener("click", () => setActivityOpen(!isOpen()));
  restoreActivity();
}
