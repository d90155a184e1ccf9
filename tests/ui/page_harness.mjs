// Loads the real page (ui/) in Debian's chromium with one module replaced:
// channel.js, the page's only way to the program, becomes a fake whose
// commands are answered here in the test and whose events the test sends.
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const uiDir = path.resolve(here, "../../ui");
const origin = "https://zestwick.page";

const fakeChannel = `
const listeners = new Map();
export function invoke(name, args = {}) {
  return window.__command(name, args).then((answer) => {
    if (answer.ok) return answer.value;
    throw answer.error;
  });
}
export function listen(name, handler) {
  let set = listeners.get(name);
  if (!set) listeners.set(name, (set = new Set()));
  set.add(handler);
  return () => set.delete(handler);
}
window.__emit = (name, payload) => {
  for (const handler of [...(listeners.get(name) ?? [])]) handler(payload);
};
`;

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml" };

export async function launch() {
  return chromium.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", args: ["--no-sandbox"] });
}

// Opens the page. `commands` maps a command name to a function of its
// arguments that answers a value (or a promise of one) or throws a failure
// text. Every call is recorded in `calls`.
export async function openPage(browser, commands, { width = 760, height = 800, clock = false, permissions = [], clipboardRefused = false } = {},
) {
  const context = await browser.newContext({ viewport: { width, height } });
  if (permissions.length) await context.grantPermissions(permissions, { origin });
  const page = await context.newPage();
  if (clipboardRefused) {
    // As a web view that does not let pages write the clipboard answers.
    await page.addInitScript(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException("Write permission denied.", "NotAllowedError"));
    });
  }
  const calls = [];
  page.on("pageerror", (error) => calls.push({ name: "pageerror", args: String(error) }));
  await page.exposeFunction("__command", async (name, args) => {
    calls.push({ name, args });
    const handler = commands[name];
    if (!handler) return { ok: false, error: "unknown command: " + name };
    try {
      return { ok: true, value: (await handler(args)) ?? null };
    } catch (error) {
      return { ok: false, error: typeof error === "string" ? error : String(error?.message ?? error) };
    }
  });
  await page.route(`${origin}/**`, async (route) => {
    const file = new URL(route.request().url()).pathname.slice(1) || "index.html";
    if (file === "channel.js") return route.fulfill({ contentType: "text/javascript", body: fakeChannel });
    try {
      const body = await readFile(path.join(uiDir, file));
      return route.fulfill({ contentType: types[path.extname(file)] ?? "application/octet-stream", body });
    } catch {
      return route.fulfill({ status: 404, body: "" });
    }
  });
  if (clock) await page.clock.install({ time: new Date("2026-12-15T10:00:00Z") });
  await page.goto(`${origin}/index.html`);
  return {
    page,
    calls,
    count: (name) => calls.filter((c) => c.name === name).length,
    emit: (name, payload = null) => page.evaluate(([n, p]) => window.__emit(n, p), [name, payload]),
    close: () => context.close(),
  };
}

// A promise with its resolve and reject at hand: holds a command until the test lets it go.
export function gate() {
  let open;
  let refuse;
  const promise = new Promise((resolve, reject) => {
    open = resolve;
    refuse = reject;
  });
  return { promise, open, refuse };
}
