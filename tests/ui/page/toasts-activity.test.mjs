// Toasts (stacking, lifetimes, hover, dismissal) and the Activity card.
import assert from "node:assert/strict";
import { after, afterEach, before, describe, it } from "node:test";
import { pagesForEachTest } from "../support/page.mjs";

const start = pagesForEachTest({ before, after, afterEach });

async function ready() {
  const page = await start();
  await page.ready();
  return page;
}

function toast(page, message, tone) {
  return page.page.evaluate(async ([m, t]) => {
    (await import("./toasts.js")).showToast(m, t);
  }, [message, tone]);
}

async function present(page) {
  return page.texts("#toasts .toast");
}

describe("toasts", () => {
  it("keeps at most four, removing the oldest", async () => {
    const page = await ready();
    for (const n of [1, 2, 3, 4, 5]) await toast(page, "toast " + n, "info");
    assert.deepEqual(await present(page), ["toast 2", "toast 3", "toast 4", "toast 5"]);
  });

  it("gives each tone its icon and role", async () => {
    const page = await ready();
    for (const tone of ["ok", "error", "info"]) await toast(page, tone, tone);
    const got = await page.page.evaluate(() =>
      [...document.querySelectorAll(".toast")].map((t) => [t.getAttribute("role"), t.querySelector("svg").classList[1]]),
    );
    assert.deepEqual(got, [["status", "icon-check"], ["alert", "icon-alert"], ["status", "icon-info"]]);
  });

  const lifetimes = [
    { tone: "error", life: 8000 },
    { tone: "ok", life: 4500 },
    { tone: "info", life: 4500 },
  ];
  for (const { tone, life } of lifetimes) {
    it(`an ${tone} toast lives ${life} ms, then slides out`, async () => {
      const page = await ready();
      await toast(page, "hello", tone);
      await page.advance(life - 1);
      assert.equal(await page.page.locator(".toast.leaving").count(), 0);
      await page.advance(1);
      assert.equal(await page.page.locator(".toast.leaving").count(), 1);
      await page.advance(260);
      assert.equal(await page.page.locator(".toast").count(), 0);
    });
  }

  it("an error toast pointed at after 7 seconds and then left stays 1.5 seconds more", async () => {
    const page = await ready();
    await page.page.mouse.move(5, 5);
    await toast(page, "broken", "error");
    await page.advance(7000);
    await page.page.hover(".toast");
    await page.advance(20000);
    assert.deepEqual(await present(page), ["broken"], "held while pointed at");
    await page.page.mouse.move(5, 5);
    await page.advance(1499);
    assert.equal(await page.page.locator(".toast.leaving").count(), 0);
    await page.advance(1);
    assert.equal(await page.page.locator(".toast.leaving").count(), 1);
  });

  it("keeps what was left when that is more than the floor", async () => {
    const page = await ready();
    await page.page.mouse.move(5, 5);
    await toast(page, "broken", "error");
    await page.advance(2000);
    await page.page.hover(".toast");
    await page.advance(5000);
    await page.page.mouse.move(5, 5);
    await page.advance(5999);
    assert.equal(await page.page.locator(".toast.leaving").count(), 0);
    await page.advance(1);
    assert.equal(await page.page.locator(".toast.leaving").count(), 1);
  });

  it("a click dismisses a toast", async () => {
    const page = await ready();
    await toast(page, "bye", "info");
    await page.click(".toast");
    assert.equal(await page.page.locator(".toast.leaving").count(), 1);
    await page.advance(260);
    assert.equal(await page.page.locator(".toast").count(), 0);
  });
});

describe("activity", () => {
  function log(page, entries) {
    return page.page.evaluate(async (entries) => {
      const { logActivity } = await import("./activity.js");
      for (const [message, tone] of entries) logActivity(message, tone);
    }, entries);
  }

  it("keeps the newest 200 entries, newest first, and counts them", async () => {
    const page = await ready();
    const before = (await page.log()).length;
    await log(page, Array.from({ length: 205 }, (_, i) => ["entry " + i]));
    const shown = await page.log();
    assert.equal(shown.length, 200);
    assert.equal(shown[0], "entry 204");
    assert.equal(shown[199], "entry 5");
    assert.equal(await page.text("#log-count"), "200");
    assert.ok(before >= 0);
  });

  it("shows Nothing yet. while empty, and each entry's time", async () => {
    const page = await start({ answers: { pair_status: { hold: true } } });
    await page.settled();
    assert.equal(await page.text("#log"), "Nothing yet.");
    await log(page, [["first", "ok"]]);
    const [iso, shown, tone] = await page.page.evaluate(() => {
      const entry = document.querySelector("#log .log-entry");
      return [entry.querySelector("time").dateTime, entry.querySelector("time").textContent, entry.dataset.tone];
    });
    assert.equal(iso, "2026-12-14T12:00:00.000Z");
    assert.match(shown, /^\d\d:\d\d:\d\d/);
    assert.equal(tone, "ok");
  });

  it("marks the badge red for an error while closed, and opening clears it", async () => {
    const page = await ready();
    await log(page, [["fine"]]);
    assert.equal(await page.page.locator("#log-count.alert").count(), 0);
    await log(page, [["broken", "error"]]);
    assert.equal(await page.page.locator("#log-count.alert").count(), 1);
    assert.equal(await page.page.isHidden("#log"), true);
    await page.click("#activity-toggle");
    assert.equal(await page.page.isVisible("#log"), true);
    assert.equal(await page.page.getAttribute("#activity-toggle", "aria-expanded"), "true");
    assert.equal(await page.page.locator("#log-count.alert").count(), 0);
    await log(page, [["broken again", "error"]]);
    assert.equal(await page.page.locator("#log-count.alert").count(), 0, "no mark while open");
  });

  it("shows what the program kept of an earlier page below its own entries, then hands new ones over in order", async () => {
    const page = await start({ answers: { kept_activity: { hold: true }, keep_activity: { value: null }, pair_status: { hold: true } } });
    await page.settled();
    await log(page, [["while asking"]]);
    await page.settle("kept_activity", {
      value: [
        { at: "2026-12-14T11:59:00.000Z", message: "earlier two", tone: "error" },
        { at: "not a time", message: "skipped", tone: "info" },
        { at: "2026-12-14T11:58:00.000Z", message: "earlier one", tone: "info" },
      ],
    });
    await page.settled();
    assert.deepEqual(await page.log(), ["while asking", "earlier two", "earlier one"]);
    assert.equal(await page.text("#log-count"), "3");
    assert.equal(await page.page.locator("#log-count.alert").count(), 0, "an old error is no news");
    await log(page, [["after", "ok"]]);
    await page.settled();
    const at = "2026-12-14T12:00:00.000Z";
    assert.deepEqual((await page.calls("keep_activity")).map((c) => c.args), [
      { entries: [{ at, message: "while asking", tone: "info" }] },
      { entries: [{ at, message: "after", tone: "ok" }] },
    ]);
  });

  it("keeps its log to itself where the program keeps nothing", async () => {
    const page = await ready();
    await log(page, [["one"]]);
    await page.settled();
    assert.equal((await page.calls("kept_activity")).length, 1);
    assert.equal((await page.calls("keep_activity")).length, 0);
  });

  it("gives the log as text, newest first", async () => {
    const page = await start({ answers: { pair_status: { hold: true } } });
    await log(page, [["one"], ["two", "error"]]);
    const [text, time] = await page.page.evaluate(async () => [
      (await import("./activity.js")).activityText(),
      new Date().toLocaleTimeString(),
    ]);
    assert.equal(text, `[${time}] two\n[${time}] one`);
  });
});
