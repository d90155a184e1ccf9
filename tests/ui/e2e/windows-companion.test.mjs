// The Windows zestwick-companion.exe under wine64, in a Wine prefix of its own
// on a private Xvfb display, against the guild stand-in and the demo game
// folder. The program serves its page over loopback and hands the address to
// %BROWSER% (zw-test-url-browser.exe, which writes it down); Debian's Chromium
// opens it, as the player's browser window would. Every step waits on the
// program's own log lines (standard error) or on the page itself.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir, userInfo } from "node:os";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { contentSecurityPolicy as csp, launchBrowser, repo } from "../support/page.mjs";

const companion = process.env.ZW_WINDOWS_COMPANION;
const cli = process.env.ZW_WINDOWS_CLI;
const urlBrowser = process.env.ZW_WINDOWS_URL_BROWSER;
const trayDriver = process.env.ZW_WINDOWS_TRAY;
const runtimeDouble = process.env.ZW_WEBVIEW_RUNTIME_DOUBLE;
const devserver = process.env.ZW_DEVSERVER;
const buildDir = process.env.ZW_BUILD_DIR;
const prefix = process.env.ZW_DESKTOP_WINEPREFIX;
const ready = companion && devserver && existsSync(devserver ?? "") && prefix;

const wine = "/usr/lib/wine/wine64";
const wineserver = "/usr/lib/wine/wineserver";
const windowsPath = (path) => "Z:" + path.replaceAll("/", "\\");

let dir;
let display;
let browser;
let env;
const children = [];

function startProcess(command, args, environment) {
  const out = [];
  const child = spawn(command, args, { env: environment, stdio: ["ignore", "pipe", "pipe"], detached: true });
  for (const stream of [child.stdout, child.stderr]) stream.on("data", (chunk) => out.push(chunk.toString()));
  let exitCode = null;
  const exited = new Promise((resolve) => child.once("exit", (code) => resolve((exitCode = code))));
  child.once("error", (error) => out.push(`could not start ${command}: ${error.message}\n`));
  children.push(child);
  return { child, exited, output: () => out.join("").replaceAll("\r", "") + (exitCode === null ? "" : `(exited with ${exitCode})\n`) };
}

// Waits for a condition the programs report; the limit only ends a test that hangs.
async function eventually(condition, what, limitMs = 60000) {
  const end = Date.now() + limitMs;
  while (Date.now() < end) {
    if (await condition()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail("timed out waiting for " + (typeof what === "function" ? what() : what));
}

const lines = (text, start) => text.split("\n").filter((line) => line.startsWith(start));
const count = (output, text) => output().split(text).length - 1;

function stopWineServer() {
  try {
    execFileSync(wineserver, ["-k"], { env, stdio: "ignore" });
  } catch {
    // No server was running.
  }
}

function run(command, args) {
  return execFileSync(command, args, { env, encoding: "utf8" }).replaceAll("\r", "").trim();
}

before(async () => {
  if (!ready) return;
  dir = mkdtempSync(join(tmpdir(), "zw-windows-desktop-"));
  // A private display for Wine's tray window (the test clicks the real icon),
  // tall enough for the window at its full size.
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
    detached: true,
  });
  children.push(xvfb);
  display = await new Promise((resolve) => xvfb.stdio[3].once("data", (chunk) => resolve(":" + chunk.toString().trim())));
  env = {
    ...process.env,
    DISPLAY: display,
    WINEPREFIX: prefix,
    WINEDEBUG: "-all",
    WINEARCH: "win64",
    WINEDLLOVERRIDES: "mscoree,mshtml=;winemenubuilder.exe=d",
  };
  delete env.WAYLAND_DISPLAY;
  // The prefix (made on first use) and its server, all on this display: a
  // desktop Wine started without one stays without one for a while, and the
  // program's windows could not be created. A server an interrupted run left
  // behind goes first, with its old display.
  stopWineServer();
  if (!existsSync(join(prefix, ".ready"))) {
    rmSync(prefix, { recursive: true, force: true });
    execFileSync(wine, ["wineboot", "-i"], { env, stdio: "ignore" });
    execFileSync(wineserver, ["-w"], { env, stdio: "ignore" });
    writeFileSync(join(prefix, ".ready"), "");
  }
  execFileSync(wineserver, ["-p"], { env, stdio: "ignore" });
  // Wine's services start with the first program and keep its output: let go of it.
  execFileSync(wine, ["cmd.exe", "/c", "exit", "0"], { env, stdio: "ignore" });
}, { timeout: 120000 });

after(async () => {
  if (browser) await browser.close();
  if (env) {
    // Forget the sign-in kept in the prefix's Credential Manager.
    if (cli) {
      try {
        execFileSync(wine, [cli, "logout"], { env: { ...env, ZESTWICK_BASE_URL: "http://127.0.0.1:9" }, stdio: "ignore" });
      } catch {
        // Nothing was stored.
      }
    }
    stopWineServer();
  }
  // Xvfb ends on TERM and removes its socket and lock; the rest are killed.
  for (const child of children) {
    try {
      process.kill(-child.pid, child.spawnfile === "Xvfb" ? "SIGTERM" : "SIGKILL");
    } catch {
      // The group has ended.
    }
  }
  if (dir) rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

it("runs the Windows program: page, sign-in, sync, tray, one program per user, quit", { timeout: 600000 }, async () => {
  // Run from CTest (tests/windows/CMakeLists.txt); the stand-in is the dev build's.
  assert.ok(ready, `needs the Windows build, a Wine prefix folder and the dev build's guild stand-in (${devserver})`);
  // Wine's X11 driver waits for a window manager on every hide without this.
  run(wine, ["reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"]);
  try {
    execFileSync(wine, [cli, "logout"], { env: { ...env, ZESTWICK_BASE_URL: "http://127.0.0.1:9" }, stdio: "ignore" });
  } catch {
    // Nothing was stored.
  }

  // The demo game folder, found through a folder the preferences name.
  const games = join(dir, "games");
  const client = join(games, "_forever_");
  cpSync(join(repo, "tools/demo/_forever_"), client, { recursive: true });
  writeFileSync(join(client, "Wow.exe"), "MZ");
  mkdirSync(join(client, "Interface/AddOns"), { recursive: true });
  const appData = join(prefix, "drive_c/users", userInfo().username, "AppData/Roaming/ZestwickCompanion");
  rmSync(appData, { recursive: true, force: true });
  mkdirSync(appData, { recursive: true });
  writeFileSync(join(appData, "config.json"), JSON.stringify({ roots: [windowsPath(games)] }));

  const portFile = join(dir, "devserver.port");
  startProcess(devserver, ["--auto-redirect", "--release-version", "0.19.0", "--port-file", portFile], process.env);
  await eventually(() => existsSync(portFile) && readFileSync(portFile, "utf8").trim() !== "", "the guild stand-in");
  const baseUrl = "http://127.0.0.1:" + readFileSync(portFile, "utf8").trim();
  // The stand-in's release is offered to this build's platform.
  const release = await fetch(baseUrl + "/__control/release", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ platform: "windows-x86_64" }),
  });
  assert.equal(release.status, 200);

  const urlLog = join(dir, "urls.log");
  writeFileSync(urlLog, "");
  const programEnv = { ...env, ZESTWICK_BASE_URL: baseUrl, BROWSER: windowsPath(urlBrowser), ZW_TEST_URL_LOG: windowsPath(urlLog) };
  const urls = () => readFileSync(urlLog, "utf8").split("\n").filter(Boolean);

  const runtimeKey = "HKCU\\Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
  run(wine, ["reg", "add", runtimeKey, "/v", "pv", "/d", "0.0.0.0", "/f"]);
  const app = startProcess(wine, [companion], programEnv);
  const log = app.output;
  await eventually(() => log().includes("tray: icon added; menu: Sync now | Open Zestwick Companion | Pause / resume auto-sync | Check for updates | Quit"), () => "the tray\n" + log());
  await eventually(() => log().includes("page: opened at http://127.0.0.1:") && urls().length === 1, () => "the page handed to the browser\n" + log());
  const pageUrl = urls()[0];
  assert.match(pageUrl, /^http:\/\/127\.0\.0\.1:\d+\/[A-Za-z0-9_-]{40,}\/$/);
  // The log names the address, never its key.
  assert.ok(!log().includes(new URL(pageUrl).pathname.slice(1, -1)), "the page key stays out of the log");

  browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 760, height: 800 } });
  let page = await context.newPage();
  await page.goto(pageUrl);
  await eventually(() => log().includes("page: connected"), () => "the page's event stream\n" + log());
  await eventually(async () => (await page.textContent("#identity")) === "Not signed in", "the signed-out page");

  // Sign in: the program hands the sign-in address to the browser; the
  // stand-in sends the browser straight back to the program's callback.
  await page.click("#pair");
  await eventually(() => urls().length === 2, () => "the sign-in address\n" + log());
  assert.ok(urls()[1].startsWith(baseUrl + "/"), urls()[1]);
  const signIn = await context.newPage();
  await signIn.goto(urls()[1]);
  await signIn.close();
  await eventually(async () => (await page.textContent("#identity")) !== "Not signed in", () => "the signed-in page\n" + log());

  // Signing in runs the first sync; then Sync now, once it is enabled again.
  await eventually(async () => (await page.getAttribute("#sync-card", "data-state")) === "ok", "the first sync");
  await eventually(async () => !(await page.isDisabled("#sync")), "Sync now enabled", 30000);
  await page.click("#sync");
  await eventually(async () => (await page.textContent("#sync-pill-text")) === "Synced", "the card reads Synced");
  await eventually(async () => {
    const text = await page.textContent("#characters");
    return ["Brakka", "Ilyndra", "Moonpetal"].every((name) => text.includes(name));
  }, "the demo characters");
  assert.ok(existsSync(join(client, "Interface/AddOns/ZestwickData/data.lua")));

  for (const [width, height] of [[760, 800], [560, 600]]) {
    await page.setViewportSize({ width, height });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await page.screenshot({ path: join(buildDir ?? dir, `windows-page-${width}x${height}.png`) });
  }
  await page.setViewportSize({ width: 760, height: 800 });

  // "Start with Windows" starts this program.
  const runKey = ["reg", "query", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", "ZestwickCompanion"];
  await page.click("#pref-autostart");
  await eventually(async () => await page.isChecked("#pref-autostart"), "start with Windows on");
  assert.match(run(wine, runKey), /"[^"]*\\zestwick-companion\.exe"/i);
  await page.click("#pref-autostart");
  await eventually(async () => !(await page.isChecked("#pref-autostart")), "start with Windows off");

  // The page knows of release 0.19.0 and keeps the tray in step.
  await eventually(() => log().includes('tray: item check-update reads "Install update 0.19.0"'), () => "the update item\n" + log());
  assert.ok(log().includes('tray: tooltip reads "Zestwick Companion \u2014 update 0.19.0 available"'), log());

  // A second launch hands over to this one and ends with 0.
  const second = startProcess(wine, [companion], programEnv);
  assert.equal(await second.exited, 0, second.output());
  assert.ok(second.output().includes("Zestwick Companion is already running"), second.output());
  await eventually(() => log().includes("window presented for another launch"), () => "the hand-over\n" + log());
  assert.ok(log().includes("page: already open in the browser"), log());
  assert.equal(urls().length, 2, "no second page was opened");

  // The tray, through the real icon: right-click it with the X pointer, then
  // pick the item from the menu that shows.
  const [x, y] = run(wine, [trayDriver, "where"]).split(" ");
  const choose = async (position, id) => {
    const menus = count(log, "tray: menu shown");
    const chosen = count(log, "tray: chose " + id);
    execFileSync("xdotool", ["mousemove", x, y, "click", "3"], { env });
    await eventually(() => count(log, "tray: menu shown") > menus, () => "the tray menu\n" + log());
    run(wine, [trayDriver, "choose", String(position)]);
    await eventually(() => count(log, "tray: chose " + id) > chosen, () => `the tray item ${id}\n` + log());
  };
  const prefs = () => JSON.parse(readFileSync(join(appData, "config.json"), "utf8"));

  // Explorer starting again: the icon comes back, and its menu still works.
  run(wine, [trayDriver, "taskbar-created"]);
  await eventually(() => log().includes("tray: icon added again after the taskbar restarted"), () => "the icon added again\n" + log());

  // Pause / resume flips `paused` each time.
  const pausedBefore = prefs().paused === true;
  await choose(3, "pause");
  await eventually(() => prefs().paused === !pausedBefore, "paused flipped");
  await choose(3, "pause");
  await eventually(() => prefs().paused === pausedBefore, "paused flipped back");

  // Sync now runs a sync the page hears of. The raid leader has posted a new
  // assignment meanwhile: the tray's sync announces it in the icon's balloon
  // (the page's own syncs, with the page open, announced nothing).
  assert.ok(!log().includes("tray: balloon"), log());
  const lists = await fetch(baseUrl + "/__control/lists", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ assignments: { body: { items: [{ id: "asg-balloon-1", kind: "ASSIGNMENTS", payload: { note: "Tank the adds" } }] } } }),
  });
  assert.equal(lists.status, 200);
  const entries = async () => Number(await page.textContent("#log-count"));
  const before = await entries();
  await choose(1, "sync");
  await eventually(async () => (await entries()) > before, () => "the tray's sync in the activity log\n" + log());
  const balloon = 'tray: balloon "Zestwick Companion": "1 new assignment update \u2014 /reload in game to see it"';
  await eventually(() => log().includes(balloon), () => "the balloon\n" + log());
  // Clicking the balloon shows the window (the page is open, so it is brought forward).
  const presented = count(log, "page: already open in the browser");
  run(wine, [trayDriver, "balloon-click"]);
  await eventually(() => log().includes("tray: balloon clicked"), () => "the balloon click\n" + log());
  await eventually(() => count(log, "page: already open in the browser") > presented, () => "the page shown\n" + log());
  // The same item again is not news.
  const balloons = count(log, "tray: balloon \"");
  const synced = await entries();
  await choose(1, "sync");
  await eventually(async () => (await entries()) > synced, () => "the second tray sync\n" + log());
  // A balloon goes out before the page hears of its sync: once a later line
  // (a second click) is read, a balloon of that sync would have been read too.
  run(wine, [trayDriver, "balloon-click"]);
  await eventually(() => count(log, "tray: balloon clicked") === 2, () => "the second balloon click\n" + log());
  assert.equal(count(log, "tray: balloon \""), balloons, log());

  // Closing the browser window hides the window; Open shows the page again,
  // with its activity log: the program holds every entry the page handed over.
  const shownLog = () => page.$$eval("#log .log-text", (items) => items.map((item) => item.textContent));
  const keptLog = async () => {
    const response = await fetch(pageUrl + "command", { method: "POST", body: JSON.stringify({ command: "kept_activity" }) });
    return (await response.json()).value.map((entry) => entry.message);
  };
  await eventually(async () => JSON.stringify(await keptLog()) === JSON.stringify(await shownLog()), "the activity log kept by the program");
  const logBefore = await shownLog();
  assert.ok(logBefore.length >= 3, logBefore.join("\n"));
  await page.close();
  await eventually(() => log().includes("page: closed; the window is hidden"), () => "the hidden window\n" + log());
  await choose(2, "open");
  await eventually(() => urls().length === 3, () => "the page opened again\n" + log());
  assert.equal(urls()[2], pageUrl, "the same page address");
  page = await context.newPage();
  await page.goto(pageUrl);
  await eventually(() => count(log, "page: connected") === 2, () => "the page connected again\n" + log());
  await eventually(async () => (await page.textContent("#sync-pill-text")) !== "Starting", "the page running again");
  // The earlier page's entries, in their order, below what this page logged since.
  await eventually(async () => {
    const shown = await shownLog();
    return JSON.stringify(shown.slice(shown.length - logBefore.length)) === JSON.stringify(logBefore);
  }, async () => "the same activity log\n" + logBefore.join("\n"));

  // Check for updates shows the page and asks it to check: the browser's
  // window (a stand-in window of that title, minimized) comes forward.
  const browserWindow = startProcess(wine, [trayDriver, "page-window"], env);
  await eventually(() => browserWindow.output().includes("ready"), () => "the browser window\n" + browserWindow.output());
  const shown = count(log, "page: already open in the browser");
  await choose(4, "check-update");
  await eventually(() => count(log, "page: already open in the browser") > shown, () => "the page shown\n" + log());
  assert.equal(await browserWindow.exited, 0, browserWindow.output() + log());
  // The window may come forward before the program's line about it is read.
  await eventually(() => log().includes("page: the browser window brought forward"), () => "the line about the browser window\n" + log());

  // Quit ends the program with 0.
  await choose(5, "quit");
  assert.equal(await app.exited, 0, log());
  assert.ok(log().includes("quitting with exit code 0"), log());

  // The web view's runtime, looked up as documented: "0.0.0.0" (set before the
  // first start) is no runtime. A runtime too old, or one whose files are not
  // where its registration says, is logged with the reason, and the page
  // opens in the browser as before.
  assert.ok(log().includes("web view: the WebView2 runtime is not installed; the page opens in a browser window"), log());
  const unusable = [
    ["80.0.361.111", "web view: the WebView2 runtime 80.0.361.111 (per user) is too old: 86.0.616.0 or later is needed; the page opens in a browser window"],
    ["120.0.2210.91", "web view: the WebView2 runtime 120.0.2210.91 (per user) could not be used: its DLL could not be loaded from "],
  ];
  // Quits a later program through its tray menu.
  const quitThroughTray = async (program) => {
    await eventually(() => program.output().includes("tray: icon added"), () => "the tray\n" + program.output());
    const menus = count(program.output, "tray: menu shown");
    execFileSync("xdotool", ["mousemove", x, y, "click", "3"], { env });
    await eventually(() => count(program.output, "tray: menu shown") > menus, () => "the tray menu\n" + program.output());
    run(wine, [trayDriver, "choose", "5"]);
    assert.equal(await program.exited, 0, program.output());
  };
  const startInBrowser = async (line, environment = programEnv) => {
    const opened = urls().length;
    const again = startProcess(wine, [companion], environment);
    await eventually(() => again.output().includes(line), () => "the reason logged\n" + again.output());
    await eventually(() => urls().length === opened + 1 && again.output().includes("page: opened at http://127.0.0.1:"), () => "the page in the browser\n" + again.output());
    await quitThroughTray(again);
  };
  for (const [version, line] of unusable) {
    run(wine, ["reg", "add", runtimeKey, "/v", "pv", "/d", version, "/f"]);
    await startInBrowser(line);
  }

  // A runtime where its registration says: the test's stand-in of the
  // runtime's DLL, which writes down every call the program makes into it and
  // plays the page (its files, a call from the page, one from another origin).
  const stateKey = runtimeKey.replace("\\Clients\\", "\\ClientState\\");
  if (runtimeDouble) {
    const folder = join(dir, "runtime", "130.0.1.0");
    mkdirSync(join(folder, "EBWebView", "x64"), { recursive: true });
    cpSync(runtimeDouble, join(folder, "EBWebView", "x64", "EmbeddedBrowserWebView.dll"));
    run(wine, ["reg", "add", runtimeKey, "/v", "pv", "/d", "130.0.1.0", "/f"]);
    run(wine, ["reg", "add", stateKey, "/v", "EBWebView", "/d", windowsPath(folder), "/f"]);
    const opened = urls().length;
    const viewed = startProcess(wine, [companion], programEnv);
    const output = viewed.output;
    await eventually(() => output().includes("webview-double: page played"), () => "the page played in the web view\n" + output());
    const origin = "https://app.zestwick.invalid";
    const calls = lines(output(), "webview-double: ").map((line) => line.slice("webview-double: ".length));
    const version = run(wine, [cli, "--version"]).replace("zestwick-cli ", "");
    const expected = [
      /^CreateWebViewEnvironmentWithOptionsInternal true, kind 0, data C:\\users\\[^\\]+\\AppData\\Local\\ZestwickCompanion\\WebView2, options none$/,
      'CreateCoreWebView2Controller in "Zestwick Companion", a top-level window',
      "settings.IsWebMessageEnabled = true",
      "settings.AreHostObjectsAllowed = false",
      "settings.AreDevToolsEnabled = false",
      "add_WebResourceRequested",
      `AddWebResourceRequestedFilter ${origin}/* context 0`,
      "add_WebMessageReceived",
      "add_NavigationStarting",
      "add_NewWindowRequested",
      "add_ProcessFailed",
      "controller.Bounds = 760x800",
      `Navigate ${origin}/index.html`,
      "controller.IsVisible = true",
      `navigation to ${origin}/index.html: allowed`,
      new RegExp(`^served ${origin}/index\\.html: 200, [1-9]\\d* bytes; Content-Type: text/html.*; Content-Security-Policy: ${csp.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`),
      new RegExp(`^served ${origin}/channel\\.js\\?v=1: 200, [1-9]\\d* bytes; Content-Type: text/javascript`),
      new RegExp(`^served ${origin}/missing\\.js: 404, 0 bytes; Content-Security-Policy: `),
      `PostWebMessageAsJson {"id":1,"reply":{"ok":true,"value":${JSON.stringify(version)}}}`,
      'PostWebMessageAsJson {"id":2,"reply":{"error":"unknown command: no_such_command","ok":false}}',
      "navigation to https://elsewhere.example/: cancelled",
      "new window for https://elsewhere.example/: handled by the program",
      "page played",
    ];
    // In this order, each once; whatever else the program asks comes between.
    let at = 0;
    for (const want of expected) {
      const found = calls.findIndex((call, i) => i >= at && (typeof want === "string" ? call === want : want.test(call)));
      assert.ok(found >= 0, `the call ${want} after call ${at}\n` + calls.join("\n"));
      at = found + 1;
    }
    assert.ok(!calls.some((call) => call.includes('"id":7')), "no answer to another origin's message\n" + calls.join("\n"));
    assert.ok(output().includes("web view: a message from another page was ignored"), output());
    assert.ok(output().includes("web view: page loading at " + origin + "/index.html"), output());
    assert.equal(urls().length, opened, "no browser was opened");

    // Closing the window hides it; the tray's Open shows it again. (The
    // window opens over Wine's tray window: it is closed before each click
    // on the icon.)
    const shown = count(output, "window: shown");
    const closeWindowOf = async (program) => {
      const xWindow = execFileSync("xdotool", ["search", "--sync", "--name", "^Zestwick Companion$"], { env, encoding: "utf8" }).trim().split("\n")[0];
      const hidden = count(program.output, "window: closed; the window is hidden");
      execFileSync("xdotool", ["windowfocus", "--sync", xWindow, "key", "alt+F4"], { env });
      await eventually(() => count(program.output, "window: closed; the window is hidden") > hidden, () => "the hidden window\n" + program.output());
    };
    await closeWindowOf(viewed);
    const menus = count(output, "tray: menu shown");
    execFileSync("xdotool", ["mousemove", x, y, "click", "3"], { env });
    await eventually(() => count(output, "tray: menu shown") > menus, () => "the tray menu\n" + output());
    run(wine, [trayDriver, "choose", "2"]);
    await eventually(() => count(output, "window: shown") > shown, () => "the window shown again\n" + output());
    await closeWindowOf(viewed);
    await quitThroughTray(viewed);

    // The page's own process ends: the page is loaded again in the window.
    const reloaded = startProcess(wine, [companion], { ...programEnv, ZW_TEST_WEBVIEW_PROCESS_FAILED: "1" });
    await eventually(() => reloaded.output().includes("webview-double: Reload"), () => "the page loaded again\n" + reloaded.output());
    assert.ok(reloaded.output().includes("web view: the page's process ended; the page is loaded again"), reloaded.output());
    assert.equal(urls().length, opened, "no browser was opened");
    await closeWindowOf(reloaded);
    await quitThroughTray(reloaded);

    // The runtime's browser process ends: the page opens in the browser.
    await startInBrowser(
      "web view: the WebView2 runtime 130.0.1.0 (per user) could not be used: its browser process ended; the page opens in a browser window",
      { ...programEnv, ZW_TEST_WEBVIEW_PROCESS_FAILED: "0" },
    );

    // A runtime whose environment fails: the HRESULT is the reason.
    await startInBrowser(
      "web view: the WebView2 runtime 130.0.1.0 (per user) could not be used: creating the web view's environment failed: HRESULT 0x80070002",
      { ...programEnv, ZW_TEST_WEBVIEW_FAIL: "1" },
    );
    run(wine, ["reg", "delete", stateKey, "/f"]);
  }
  run(wine, ["reg", "delete", runtimeKey, "/f"]);
});
