// ui/channel.js inside the WebView2 web view (the Windows window): calls are
// posted to window.chrome.webview as {id, command, args}; the program posts
// back {id, reply} and {event, payload}. The web view's script object is
// played by a stand-in that, like the real one, delivers the program's
// messages later, as "message" events whose data is the parsed JSON.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { contentSecurityPolicy, launchBrowser, repo } from "../support/page.mjs";

const origin = "https://app.zestwick.invalid";
let browser;
let page;

const testPage = `<!doctype html><title>channel</title>
<script type="module" src="test.js"></script>`;
const testScript = `import { invoke, listen } from "./channel.js";
globalThis.channel = { invoke, listen };
globalThis.heard = [];
listen("sync-state", (payload) => heard.push(payload));
document.title = "ready";`;

before(async () => {
  browser = await launchBrowser();
  const context = await browser.newContext();
  await context.route(origin + "/**", async (route) => {
    const name = new URL(route.request().url()).pathname.slice(1);
    const bodies = { "index.html": ["text/html", testPage], "test.js": ["text/javascript", testScript] };
    const [type, body] = name === "channel.js" ? ["text/javascript", readFileSync(join(repo, "ui/channel.js"))] : bodies[name] ?? [];
    if (!body) return route.fulfill({ status: 404, body: "not found" });
    return route.fulfill({ status: 200, body, headers: { "content-type": type, "content-security-policy": contentSecurityPolicy } });
  });
  await context.addInitScript(() => {
    const target = new EventTarget();
    globalThis.posted = [];
    globalThis.chrome = globalThis.chrome ?? {};
    globalThis.chrome.webview = {
      postMessage(message) {
        globalThis.posted.push(structuredClone(message));
      },
      addEventListener: target.addEventListener.bind(target),
      removeEventListener: target.removeEventListener.bind(target),
    };
    // The program's side: one message, delivered as a later task.
    globalThis.fromProgram = (data) =>
      new Promise((resolve) => setTimeout(() => resolve(target.dispatchEvent(Object.assign(new Event("message"), { data }))), 0));
  });
  page = await context.newPage();
  await page.goto(origin + "/index.html");
  await page.waitForFunction(() => document.title === "ready");
});

after(async () => {
  await browser?.close();
});

it("posts each call with its own id and settles it by the reply of that id", async () => {
  const outcome = await page.evaluate(async () => {
    const first = channel.invoke("get_status", { a: 1 });
    const second = channel.invoke("sync_now");
    const calls = structuredClone(posted);
    // Answered out of order; a reply nobody waits for changes nothing.
    await fromProgram({ id: 999, reply: { ok: true, value: "stray" } });
    await fromProgram({ id: calls[1].id, reply: { ok: false, error: "a sync is already running" } });
    await fromProgram({ id: calls[0].id, reply: { ok: true, value: { echo: 1 } } });
    const settled = await Promise.allSettled([first, second]);
    return { calls, settled };
  });
  assert.deepEqual(outcome.calls.map(({ command, args }) => ({ command, args })), [
    { command: "get_status", args: { a: 1 } },
    { command: "sync_now", args: {} },
  ]);
  assert.notEqual(outcome.calls[0].id, outcome.calls[1].id);
  assert.deepEqual(outcome.settled, [
    { status: "fulfilled", value: { echo: 1 } },
    { status: "rejected", reason: "a sync is already running" },
  ]);
});

it("hands events to their listeners", async () => {
  const heard = await page.evaluate(async () => {
    await fromProgram({ event: "sync-state", payload: { ok: true } });
    await fromProgram({ event: "prefs-changed" });
    await fromProgram("not an object");
    return heard;
  });
  assert.deepEqual(heard, [{ ok: true }]);
});
