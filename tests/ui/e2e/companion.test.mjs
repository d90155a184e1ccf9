// The real zestwick-companion under the private Xvfb display of
// scripts/session, against the guild stand-in and the demo game folder,
// driven through its page with real key presses (XTEST): sign in, Sync now,
// and the page shows the result. The page's console (ZESTWICK_DEBUG_PAGE)
// tells what it drew; screenshots of the window go into the build folder.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { repo } from "../support/page.mjs";

const companion = process.env.ZW_COMPANION;
const devserver = process.env.ZW_DEVSERVER;
const browser = process.env.ZW_TEST_BROWSER;
const buildDir = process.env.ZW_BUILD_DIR;

let dir;
const children = [];

function startProcess(command, args, env, logFile) {
  const out = [];
  // A process group of its own, so ending it also ends the web view's processes.
  const child = spawn(command, args, { env, stdio: ["ignore", "pipe", "pipe"], detached: true });
  for (const stream of [child.stdout, child.stderr]) stream.on("data", (chunk) => {
    out.push(chunk.toString());
    if (logFile) writeFileSync(logFile, out.join(""));
  });
  children.push(child);
  return { child, output: () => out.join("") };
}

// Waits for a condition the programs report; the limit only ends a test that hangs.
async function eventually(condition, what, limitMs = 60000) {
  const end = Date.now() + limitMs;
  while (Date.now() < end) {
    if (condition()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail("timed out waiting for " + what);
}

const xdotool = (...args) => execFileSync("xdotool", args, { encoding: "utf8" }).trim();

function pageLines(output, topic) {
  return output.split("\n").filter((line) => line.includes("page: " + topic + ": ")).map((line) => line.slice(line.indexOf("page: " + topic + ": ") + topic.length + 8));
}

before(() => {
  dir = mkdtempSync(join(tmpdir(), "zw-page-e2e-"));
});
after(async () => {
  await Promise.all(
    children.map((child) =>
      child.exitCode !== null || child.signalCode !== null
        ? null
        : new Promise((resolve) => {
            child.once("exit", resolve);
            process.kill(-child.pid, "SIGKILL");
          }),
    ),
  );
  for (const child of children) {
    try {
      process.kill(-child.pid, "SIGKILL");
    } catch {
      // The group has ended.
    }
  }
  // A web view process may still be ending and writing its cache.
  try {
    if (dir) rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (error) {
    console.warn("could not remove " + dir + ": " + error.message);
  }
});

it("signs in, syncs and shows the result through the page", { skip: !companion && "needs the desktop program" }, async () => {
  assert.ok(process.env.DISPLAY, "needs a display: run through scripts/session");
  // The demo game folder, as scripts/run makes it.
  const prefix = join(dir, "prefix");
  const client = join(prefix, "drive_c/Program Files (x86)/World of Warcraft/_forever_");
  cpSync(join(repo, "tools/demo/_forever_"), client, { recursive: true });
  writeFileSync(join(client, "Wow.exe"), "MZ");
  mkdirSync(join(client, "Interface/AddOns"), { recursive: true });

  const portFile = join(dir, "devserver.port");
  startProcess(devserver, ["--auto-redirect", "--port-file", portFile], process.env);
  await eventually(() => existsSync(portFile) && readFileSync(portFile, "utf8").trim() !== "", "the guild stand-in");
  const baseUrl = "http://127.0.0.1:" + readFileSync(portFile, "utf8").trim();

  const silentBrowser = join(dir, "silent-browser");
  writeFileSync(silentBrowser, "#!/bin/sh\nexit 0\n", { mode: 0o755 });
  const home = join(dir, "home");
  for (const sub of ["home", "config", "data", "cache", "run", "appdata"]) mkdirSync(join(dir, sub), { recursive: true, mode: 0o700 });
  const app = startProcess(
    companion,
    [],
    {
      ...process.env,
      HOME: home,
      XDG_CONFIG_HOME: join(dir, "config"),
      XDG_DATA_HOME: join(dir, "data"),
      XDG_CACHE_HOME: join(dir, "cache"),
      XDG_RUNTIME_DIR: join(dir, "run"),
      APPDATA: join(dir, "appdata"),
      WINEPREFIX: prefix,
      ZESTWICK_BASE_URL: baseUrl,
      // A browser that starts and shows nothing: the player opens the
      // address the window shows by hand.
      BROWSER: silentBrowser,
      ZESTWICK_DEBUG_PAGE: "1",
    },
    join(dir, "companion.out"),
  );
  const output = app.output;
  await eventually(() => pageLines(output(), "sync card").some((l) => l.startsWith("signed-out")), "the signed-out card\n" + output());
  // The demo's two accounts hold three characters.
  const demoCharacters = "Brakka, Ilyndra, Moonpetal";
  await eventually(() => pageLines(output(), "characters").includes(demoCharacters), "the demo characters\n" + output());

  const window = xdotool("search", "--sync", "--onlyvisible", "--pid", String(app.child.pid), "--name", "^Zestwick Companion$").split("\n")[0];
  // Tab until the page reports the wanted control focused, then press it.
  const press = async (id) => {
    xdotool("windowfocus", "--sync", window);
    for (let i = 0; i < 30 && pageLines(output(), "focus").at(-1) !== id; i++) {
      const seen = pageLines(output(), "focus").length;
      xdotool("key", "Tab");
      await eventually(() => pageLines(output(), "focus").length > seen || pageLines(output(), "focus").at(-1) === id, "focus to move", 3000).catch(() => {});
    }
    assert.equal(pageLines(output(), "focus").at(-1), id, "focus reached " + id);
    xdotool("key", "Return");
  };
  await press("pair");
  await eventually(() => pageLines(output(), "sign-in link").length > 0, "the sign-in link\n" + output());
  execFileSync(browser, [pageLines(output(), "sign-in link").at(-1)]);
  await eventually(() => pageLines(output(), "activity").some((l) => l.startsWith("ok signed in (Discord ID")), "sign-in\n" + output());
  // Signing in runs the first sync on its own, and auto-sync runs none beside it.
  await eventually(() => pageLines(output(), "activity").some((l) => l.startsWith("ok sync: ")), "the first sync\n" + output());
  const companionLog = join(dir, "appdata", "ZestwickCompanion", "companion.log");
  await eventually(() => existsSync(companionLog) && readFileSync(companionLog, "utf8").includes("signed in: the sign-in's own sync is the first"),
    "auto-sync seeing the sign-in\n" + output());
  assert.doesNotMatch(readFileSync(companionLog, "utf8"), / syncing: /, "auto-sync ran a sync beside the sign-in's");

  // Sync now shows "Synced" for a moment after that sync, disabled; press it
  // once it is enabled again.
  await eventually(() => pageLines(output(), "sync button").at(-1) === "enabled", "Sync now enabled\n" + output());
  const syncsBefore = output().split("command sync_now ok").length;
  await press("sync");
  await eventually(() => output().split("command sync_now ok").length > syncsBefore, "Sync now\n" + output());
  await eventually(() => pageLines(output(), "activity").filter((l) => l.startsWith("ok sync: ")).length >= 2, "its result\n" + output());

  const card = pageLines(output(), "sync card").at(-1).split(" | ");
  assert.equal(card[0], "ok");
  assert.equal(card[1], "Synced");
  assert.ok(card.includes("/reload to apply"), card.join(" | "));
  assert.equal(pageLines(output(), "characters").at(-1), demoCharacters);
  assert.ok(existsSync(join(client, "Interface/AddOns/ZestwickData/data.lua")));

  // Screenshots at the default and at the smallest window size, each once the
  // page says it has painted at the new size.
  for (const [width, height] of [[760, 800], [560, 600]]) {
    const layouts = pageLines(output(), "layout").length;
    const resized = !xdotool("getwindowgeometry", window).includes(`Geometry: ${width}x${height}`);
    xdotool("windowsize", "--sync", window, String(width), String(height));
    if (resized) await eventually(() => pageLines(output(), "layout").length > layouts, `the page at ${width}x${height}\n` + output());
    // The window on screen follows the page a few frames later; until then
    // parts of it show the light window background. The page is dark from
    // its first row to its last.
    const dark = (row) => row.reduce((sum, byte) => sum + byte, 0) / row.length < 100;
    await eventually(() => {
      const picture = execFileSync("import", ["-window", window, "-depth", "8", "rgb:-"], { maxBuffer: 64 << 20 });
      const rowBytes = width * 3;
      return picture.length === rowBytes * height && dark(picture.subarray(0, rowBytes)) && dark(picture.subarray(picture.length - rowBytes));
    }, `the window painted at ${width}x${height}`, 20000);
    const shot = join(buildDir ?? dir, `page-${width}x${height}.png`);
    execFileSync("import", ["-window", window, shot]);
    assert.ok(existsSync(shot));
  }
});
