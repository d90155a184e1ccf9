// ui/channel.js on an http page, as the Windows program's loopback page host
// serves it: calls are POSTed to "command" beside the page and answered with
// the channel's envelope; events arrive over "events" (Server-Sent Events).
// A small node server plays the host, under the page's content security policy.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { contentSecurityPolicy, launchBrowser, repo } from "../support/page.mjs";

const key = "k3y";
let server;
let origin;
let browser;
let page;
const streams = new Set();
const calls = [];

const testPage = `<!doctype html><title>channel</title>
<script type="module" src="test.js"></script>`;
const testScript = `import { invoke, listen } from "./channel.js";
globalThis.channel = { invoke, listen };
globalThis.heard = [];
listen("sync-state", (payload) => heard.push(payload));
document.title = "ready";`;

before(async () => {
  server = createServer((request, response) => {
    const headers = { "Content-Security-Policy": contentSecurityPolicy, "Cache-Control": "no-store" };
    const path = request.url.split("?")[0];
    if (!path.startsWith(`/${key}/`)) {
      response.writeHead(403, headers).end("missing or wrong page key\n");
      return;
    }
    const rest = path.slice(key.length + 2);
    if (rest === "" || rest === "index.html") {
      response.writeHead(200, { ...headers, "Content-Type": "text/html" }).end(testPage);
    } else if (rest === "test.js") {
      response.writeHead(200, { ...headers, "Content-Type": "text/javascript" }).end(testScript);
    } else if (rest === "channel.js") {
      response.writeHead(200, { ...headers, "Content-Type": "text/javascript" }).end(readFileSync(join(repo, "ui/channel.js")));
    } else if (rest === "events" && request.method === "GET") {
      response.writeHead(200, { ...headers, "Content-Type": "text/event-stream" });
      response.write(": connected\n\n");
      streams.add(response);
      request.on("close", () => streams.delete(response));
    } else if (rest === "command" && request.method === "POST") {
      let body = "";
      request.on("data", (chunk) => (body += chunk));
      request.on("end", () => {
        const call = JSON.parse(body);
        calls.push({ call, contentType: request.headers["content-type"] });
        if (call.command === "refused") {
          response.writeHead(403, headers).end("foreign origin\n");
          return;
        }
        const answer = call.command === "get_status" ? { ok: true, value: { echo: call.args } } : { ok: false, error: "unknown command: " + call.command };
        response.writeHead(200, { ...headers, "Content-Type": "application/json" }).end(JSON.stringify(answer));
      });
    } else {
      response.writeHead(405, headers).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchBrowser();
  page = await browser.newPage();
  await page.goto(`${origin}/${key}/`);
  await page.waitForFunction(() => document.title === "ready");
});

after(async () => {
  await browser?.close();
  for (const stream of streams) stream.end();
  await new Promise((resolve) => server?.close(resolve) ?? resolve());
});

it("posts calls beside the page and opens the envelope", async () => {
  const value = await page.evaluate(() => channel.invoke("get_status", { a: 1 }));
  assert.deepEqual(value, { echo: { a: 1 } });
  assert.deepEqual(calls.at(-1), { call: { command: "get_status", args: { a: 1 } }, contentType: "application/json" });

  const failure = await page.evaluate(() => channel.invoke("no_such_command").then(() => "resolved", (text) => text));
  assert.equal(failure, "unknown command: no_such_command");
});

it("turns a refused request into a failure text", async () => {
  const failure = await page.evaluate(() => channel.invoke("refused").then(() => "resolved", (text) => text));
  assert.equal(failure, "the program refused the command (HTTP 403)");
});

it("delivers the host's events to the page's listeners", async () => {
  const deadline = Date.now() + 20000;
  while (streams.size === 0 && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 20));
  assert.equal(streams.size, 1, "the page holds one event stream");
  for (const stream of streams) {
    stream.write(`data: ${JSON.stringify({ name: "sync-state", payload: { ok: true } })}\n\n`);
    stream.write(`data: ${JSON.stringify({ name: "other-event", payload: 1 })}\n\n`);
    stream.write(`data: ${JSON.stringify({ name: "sync-state", payload: null })}\n\n`);
  }
  await page.waitForFunction(() => heard.length === 2);
  assert.deepEqual(await page.evaluate(() => heard), [{ ok: true }, null]);
});
