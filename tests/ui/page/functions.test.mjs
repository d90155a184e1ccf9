// The shared page functions, run inside the page as the sections use them.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launchBrowser, openPage } from "../support/page.mjs";

let browser;
let page;
before(async () => {
  browser = await launchBrowser();
  page = await openPage(browser);
  await page.ready();
});
after(() => browser?.close());

function run(module, fn, args) {
  return page.page.evaluate(
    async ([module, fn, args]) => (await import("./" + module))[fn](...args),
    [module, fn, args],
  );
}

describe("adviceFor", () => {
  const long = "x".repeat(300);
  const cases = [
    ["not paired", "Sign in with Discord to start syncing."],
    ["sync rejected: NOT_A_MEMBER", "Your Discord account isn't in the guild, so nothing was stored."],
    ["refresh token rejected", "Your sign-in expired. Sign out, then sign in again."],
    ["token expired, pair again", "Your sign-in expired. Sign out, then sign in again."],
    ["sync request failed (503): Service Unavailable", "guild.zestwick.app had a problem (503). The app will try again on its own."],
    ["sync request failed (500)", "guild.zestwick.app had a problem (500). The app will try again on its own."],
    ["catalog fetch failed (404): not found", "Catalog fetch failed (404): not found"],
    ["map failed (404) after a reset connection", "Couldn't reach guild.zestwick.app. Check your connection; the app will try again on its own."],
    ["sync request failed: Couldn't connect to server", "Couldn't reach guild.zestwick.app. Check your connection; the app will try again on its own."],
    ["operation TIMED OUT after 30000 ms", "Couldn't reach guild.zestwick.app. Check your connection; the app will try again on its own."],
    ["  data.lua\n\twrite   failed: disk full ", "Data.lua write failed: disk full"],
    [long, "X" + "x".repeat(218) + "…"],
    ["y".repeat(220), "Y" + "y".repeat(219)],
  ];
  for (const [error, advice] of cases) {
    it(JSON.stringify(error.slice(0, 50)), async () => {
      assert.equal(await run("advice.js", "adviceFor", [error]), advice);
    });
  }
  it("cuts a 300-character error to 219 characters and an ellipsis", async () => {
    const advice = await run("advice.js", "adviceFor", [long]);
    assert.equal(advice.length, 220);
    assert.ok(advice.endsWith("…"));
  });
});

describe("relativeTime", () => {
  const now = Date.parse("2026-12-14T12:00:00Z");
  const cases = [
    [-44, "just now"],
    [-44.5, "just now"],
    [44, "just now"],
    [-45, "1 minute ago"],
    [-90, "1 minute ago"],
    [-150, "2 minutes ago"], // -2.5 minutes: halves go up
    [-151, "3 minutes ago"],
    [120, "in 2 minutes"],
    [-59 * 60, "59 minutes ago"],
    [-90 * 60, "1 hour ago"],
    [-91 * 60, "2 hours ago"],
    [-23 * 3600, "23 hours ago"],
    [-24 * 3600, "yesterday"],
    [-36 * 3600, "yesterday"],
    [-37 * 3600, "2 days ago"],
    [-29 * 86400, "29 days ago"],
  ];
  for (const [seconds, text] of cases) {
    it(`${seconds} s is "${text}"`, async () => {
      const got = await page.page.evaluate(
        async ([at, now]) => (await import("./text.js")).relativeTime(new Date(at), new Date(now)),
        [now + seconds * 1000, now],
      );
      assert.equal(got, text);
    });
  }
  it("shows 30 days ago as a date", async () => {
    const [got, date] = await page.page.evaluate(async (now) => {
      const at = new Date(now - 30 * 86400 * 1000);
      return [(await import("./text.js")).relativeTime(at, new Date(now)), at.toLocaleDateString(undefined, { dateStyle: "short" })];
    }, now);
    assert.equal(got, date);
    assert.match(got, /\d/);
  });
});

describe("shorten", () => {
  const cases = [
    [["  a \n b\t\tc  "], "a b c"],
    [["abcdef", 6], "abcdef"],
    [["abcdefg", 6], "abcde…"],
    [[null], ""],
    [[42], "42"],
  ];
  for (const [args, text] of cases) {
    it(JSON.stringify(args), async () => assert.equal(await run("text.js", "shorten", args), text));
  }
});

describe("compareVersions", () => {
  const cases = [
    ["1.10", "1.9", 1],
    ["1.2", "1.2.0", 0],
    ["1.2.3-beta", "1.2.3", 0],
    ["0.9.1", "0.10.0", -1],
    ["v2", "1", -1],
    ["2.0.1", "2.0", 1],
  ];
  for (const [a, b, sign] of cases) {
    it(`${a} against ${b}`, async () => assert.equal(Math.sign(await run("versions.js", "compareVersions", [a, b])), sign));
  }
});

describe("icons", () => {
  it("inserts each data-icon once, as the first child", async () => {
    const counts = await page.page.evaluate(async () => {
      (await import("./icons.js")).insertIcons();
      return [...document.querySelectorAll("[data-icon]")].map((e) => [e.querySelectorAll("svg.icon").length, e.firstElementChild?.tagName]);
    });
    assert.ok(counts.length >= 10);
    for (const [count, first] of counts) {
      assert.equal(count, 1);
      assert.equal(first, "svg");
    }
  });
  it("draws every named icon", async () => {
    const empty = await page.page.evaluate(async () => {
      const { icon, iconNames } = await import("./icons.js");
      return iconNames.filter((name) => !/<(path|circle|rect)/.test(icon(name)));
    });
    assert.deepEqual(empty, []);
  });
});
