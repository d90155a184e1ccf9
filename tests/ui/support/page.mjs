// Loads the real page files into headless Chromium (Debian's build) with the
// command channel replaced by fake-channel.js, served under the same content
// security policy the program sends, on a controlled clock.
import { readFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { dirname, extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
export const repo = join(here, "..", "..", "..");
const uiDir = join(repo, "ui");
// A secure origin, as the program's own, so the page may use the clipboard.
const origin = "https://zestwick.test";

// The policy as the program sends it, read from its source so the two never drift.
export const contentSecurityPolicy = (() => {
  const source = readFileSync(join(repo, "src/app/page_assets.hpp"), "utf8");
  const start = source.indexOf("kPageContentSecurityPolicy =");
  const end = source.indexOf(";\n", start);
  return [...source.slice(start, end).matchAll(/"([^"]*)"/g)].map((m) => m[1]).join("");
})();

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".woff2": "font/woff2" };

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.ZW_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // Nothing reaches out: no background fetches, updates or sync.
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  });
}

// A signed-in player with one client, one SavedVariables file and two characters.
export function baseAnswers() {
  return {
    pair_status: { value: { paired: true, user: { id: "1234", member: true, officer: false }, pairedAt: "2026-03-01T18:00:00+00:00" } },
    update_addons: { value: [] },
    detect_installs: { value: [client()] },
    read_profiles: { value: profile({ "Eldra-Forever": character("Eldra", 1765700000) }) },
    get_status: { value: status() },
    set_prefs: { value: {} },
    set_autostart: { value: true },
    install_addon: { value: "Zestwick 0.10.0 installed" },
    add_custom_root: { value: [client()] },
    pair: { value: { user: { id: "1234" } } },
    logout: { value: null },
    sync_now: { value: { ok: true } },
    app_version: { value: "0.18.2" },
    update_check: { value: null },
    set_update_available: { value: null },
  };
}

export function client(fields = {}) {
  return {
    client: "_forever_",
    path: "/games/wow/_forever_",
    addonVersion: "0.10.0",
    running: false,
    svPath: "/games/wow/_forever_/WTF/Account/A/SavedVariables/Zestwick.lua",
    svPaths: ["/games/wow/_forever_/WTF/Account/A/SavedVariables/Zestwick.lua"],
    executable: "/games/wow/_forever_/Wow.exe",
    ...fields,
  };
}

export function character(name, capturedAt, fields = {}) {
  return { name, level: 60, className: "Mage", specName: "Frost", capturedAt, ...fields };
}

export function profile(characters, fields = {}) {
  return { characters, acks: {}, schemaVersion: 3, ...fields };
}

export function status(fields = {}, prefs = {}) {
  return {
    prefs: { autoSync: true, autoInstallAddon: true, paused: false, ...prefs },
    autostart: false,
    addonVersion: "0.10.0",
    installs: [],
    ...fields,
  };
}

// The time the tests' clock starts at.
export const startTime = new Date("2026-12-14T12:00:00Z");

// `clipboard`: "granted" lets the page write and read the clipboard itself;
// "refused" makes writes fail as a web view that forbids them does.
// `site`: the values the program serves in site.js instead of the folder's defaults.
export async function openPage(browser, { answers = {}, viewport = { width: 760, height: 800 }, reducedMotion, clipboard, site } = {}) {
  const context = await browser.newContext({ viewport, reducedMotion: reducedMotion ?? "no-preference" });
  if (clipboard === "granted") await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
  const page = await context.newPage();
  if (clipboard === "refused") {
    await page.addInitScript(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException("Write permission denied.", "NotAllowedError"));
    });
  }
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  await context.route(origin + "/**", async (route) => {
    const path = new URL(route.request().url()).pathname;
    const name = normalize(path === "/" ? "/index.html" : path).slice(1);
    const file = name === "channel.js" ? join(here, "fake-channel.js") : join(uiDir, name);
    try {
      const body =
        name === "site.js" && site
          ? Object.entries(site).map(([key, value]) => `export const ${key} = ${JSON.stringify(value)};\n`).join("")
          : await readFile(file);
      await route.fulfill({
        status: 200,
        body,
        headers: { "content-type": types[extname(name)] ?? "application/octet-stream", "content-security-policy": contentSecurityPolicy },
      });
    } catch {
      await route.fulfill({ status: 404, body: "not found" });
    }
  });
  const fixtures = { ...baseAnswers(), ...answers };
  await page.addInitScript((fixtures) => {
    globalThis.__fake = { answers: fixtures, calls: [], open: [] };
  }, fixtures);
  // The clock stands still unless a test lets it run. It starts well before
  // the pause, since it runs in real time until then and a loaded machine
  // may take seconds to get there.
  await page.clock.install({ time: startTime.getTime() - 10 * 60000 });
  await page.clock.pauseAt(startTime);
  await page.goto(origin + "/index.html");
  return new PageUnderTest(page, context, problems);
}

class PageUnderTest {
  constructor(page, context, problems) {
    this.page = page;
    this.context = context;
    this.problems = problems;
  }

  close() {
    return this.context.close();
  }

  // Waits until the start-up sequence has ended.
  async ready() {
    await this.page.waitForFunction(() => document.getElementById("sync-card").dataset.state !== "starting", null, { polling: 50 });
  }

  async calls(name) {
    const calls = await this.page.evaluate(() => globalThis.__fake.calls);
    return name ? calls.filter((call) => call.name === name) : calls;
  }

  async callNames() {
    return (await this.calls()).map((call) => call.name);
  }

  emit(name, payload) {
    return this.page.evaluate(([name, payload]) => globalThis.__zestwickEvent(name, payload), [name, payload]);
  }

  // Answers the oldest open call of a command held with {hold: true}.
  settle(name, fixture) {
    return this.page.evaluate(([name, fixture]) => globalThis.__fake.settle(name, fixture), [name, fixture]);
  }

  setAnswer(name, fixture) {
    return this.page.evaluate(([name, fixture]) => {
      globalThis.__fake.answers[name] = fixture;
    }, [name, fixture]);
  }

  async waitForOpenCall(name) {
    await this.page.waitForFunction((name) => globalThis.__fake.open.some((call) => call.name === name), name, { polling: 50 });
  }

  // Lets the page's own timers run for that long on its clock.
  advance(ms) {
    return this.page.clock.runFor(ms);
  }

  // Lets answered calls and everything chained on them run: answers come as
  // microtasks, which all run before the page takes this next task.
  async settled() {
    await this.page.evaluate(() => 0);
  }

  // The text as the page wrote it (before any upper-casing style).
  async text(selector) {
    return (await this.page.locator(selector).textContent()).trim();
  }

  async texts(selector) {
    return (await this.page.locator(selector).allTextContents()).map((t) => t.trim());
  }

  toasts() {
    return this.texts("#toasts .toast:not(.leaving)");
  }

  async log() {
    return this.page.evaluate(() => [...document.querySelectorAll("#log .log-text")].map((e) => e.textContent));
  }

  click(selector) {
    return this.page.locator(selector).click();
  }
}

// Hooks for a test file: one browser for the file, a fresh page per call of
// the returned `start`, and after each test a check that the page logged no
// script error and the content security policy refused nothing.
export function pagesForEachTest({ before, after, afterEach }) {
  let browser;
  let open = [];
  before(async () => {
    browser = await launchBrowser();
  });
  afterEach(async () => {
    const pages = open;
    open = [];
    for (const page of pages) {
      await page.close();
      if (page.problems.length) throw new Error("page problems: " + page.problems.join("; "));
    }
  });
  after(() => browser?.close());
  return async (options) => {
    const page = await openPage(browser, options);
    open.push(page);
    return page;
  };
}
