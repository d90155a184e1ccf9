// Page functions shared by the page's sections: the activity log, toasts,
// busy buttons and short texts. A plain first version.
import { siteHost } from "./site.js";

export { siteHost };

const activity = []; // newest first: { at: Date, message, tone }

export function shorten(value, max = 160) {
  let text = typeof value === "string" ? value : value instanceof Error ? value.message : JSON.stringify(value) ?? String(value);
  text = String(text).replace(/\s+/g, " ").trim();
  return text.length > max ? text.slice(0, max - 1) + "…" : text;
}

export function logActivity(message, tone = "info") {
  activity.unshift({ at: new Date(), message: String(message), tone });
  const log = document.getElementById("log");
  if (log) {
    const item = document.createElement("li");
    item.className = `log-${tone}`;
    item.textContent = `${activity[0].at.toLocaleString()} ${activity[0].message}`;
    log.prepend(item);
  }
  const count = document.getElementById("log-count");
  if (count) count.textContent = String(activity.length);
}

export function activityText() {
  return activity.map((entry) => `${entry.at.toLocaleString()} ${entry.message}`).join("\n");
}

export function showToast(message, tone = "info") {
  const stack = document.getElementById("toasts");
  if (!stack) return;
  const toast = document.createElement("div");
  toast.className = `toast toast-${tone}`;
  toast.setAttribute("role", tone === "error" ? "alert" : "status");
  toast.textContent = message;
  stack.append(toast);
  setTimeout(() => toast.remove(), 6000);
}

export async function runBusy(button, busyLabel, action, doneLabel) {
  const label = button.textContent;
  button.disabled = true;
  button.textContent = busyLabel;
  try {
    await action();
    if (doneLabel) {
      button.textContent = doneLabel;
      await new Promise((resolve) => setTimeout(resolve, 1500));
    }
  } finally {
    button.textContent = label;
    button.disabled = false;
  }
}
