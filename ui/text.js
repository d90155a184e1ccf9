// Text helpers shared by every section: bounded one-line texts and relative times.

// Any value as one line: whitespace runs become one space, trimmed, and cut to
// `max` characters ending in "…" when longer.
export function shorten(value, max = 160) {
  const text = String(value ?? "").replace(/\s+/g, " ").trim();
  return text.length > max ? text.slice(0, max - 1) + "…" : text;
}

const relative = new Intl.RelativeTimeFormat("en", { numeric: "auto" });

// "just now", "5 minutes ago", "yesterday", "in 2 hours", or the short date
// beyond a month. Each step rounds the previous step's rounded value.
export function relativeTime(date, now = new Date()) {
  const s = Math.round((date.getTime() - now.getTime()) / 1000);
  if (Math.abs(s) < 45) return "just now";
  const m = Math.round(s / 60);
  if (Math.abs(m) < 60) return relative.format(m, "minute");
  const h = Math.round(m / 60);
  if (Math.abs(h) < 24) return relative.format(h, "hour");
  const d = Math.round(h / 24);
  if (Math.abs(d) < 30) return relative.format(d, "day");
  return date.toLocaleDateString(undefined, { dateStyle: "short" });
}

// A date-time text as a Date, or null when it is missing or not a date.
export function parseDate(value) {
  if (value === undefined || value === null || value === "") return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

// The full local date and time, for tooltips.
export function fullDateTime(date) {
  return date.toLocaleString(undefined, { dateStyle: "full", timeStyle: "medium" });
}

// "1 character", "2 characters".
export function plural(n, word, words = word + "s") {
  return n + " " + (n === 1 ? word : words);
}
