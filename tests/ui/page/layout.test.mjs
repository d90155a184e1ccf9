// What a player sees and reaches: nothing overflows its card at the smallest
// window, every control is reachable with Tab and shows its focus, and
// reduced motion cuts the animations.
import assert from "node:assert/strict";
import { after, afterEach, before, describe, it } from "node:test";
import { character, client, pagesForEachTest, profile } from "../support/page.mjs";

const start = pagesForEachTest({ before, after, afterEach });

const longPath = "/home/player/Games/battlenet/drive_c/Program Files (x86)/World of Warcraft/_forever_" + "/deeper".repeat(12);
const busyAnswers = {
  detect_installs: { value: [client({ path: longPath, addonVersion: "0.9.1-beta.20261214", running: true, svPaths: ["/a", "/b", "/c"] }), client({ addonVersion: null })] },
  read_profiles: { value: profile(Object.fromEntries(Array.from({ length: 5 }, (_, i) => ["k" + i, character("Averyveryverylongcharactername" + i, 100 + i, { specName: "Beast Mastery", className: "Hunter" })]))) },
};

// Elements whose content runs past their own box or past their card.
function overflowing(page) {
  return page.page.evaluate(() => {
    const found = [];
    for (const card of document.querySelectorAll(".card:not([hidden])")) {
      const box = card.getBoundingClientRect();
      for (const element of card.querySelectorAll("*")) {
        const r = element.getBoundingClientRect();
        if (r.width === 0 || getComputedStyle(element).position === "fixed") continue;
        if (r.right > box.right + 0.5 || r.left < box.left - 0.5) found.push((element.id || element.className) + " in " + card.id);
      }
    }
    if (document.documentElement.scrollWidth > window.innerWidth) found.push("the page scrolls sideways");
    return found;
  });
}

describe("layout", () => {
  const sizes = [
    { width: 560, height: 600 },
    { width: 760, height: 800 },
  ];
  for (const viewport of sizes) {
    it(`nothing overflows at ${viewport.width} x ${viewport.height}`, async () => {
      const page = await start({ viewport, answers: busyAnswers, reducedMotion: "reduce" });
      await page.ready();
      await page.emit("sync-state", { ok: false, error: "e".repeat(300), at: "2026-12-14T11:59:00+00:00" });
      await page.settled();
      await page.click("#activity-toggle");
      assert.deepEqual(await overflowing(page), []);
    });
  }

  it("every control is reachable with Tab and shows its focus", async () => {
    const page = await start({ answers: busyAnswers });
    await page.ready();
    await page.click("#activity-toggle");
    const wanted = await page.page.evaluate(() =>
      [...document.querySelectorAll("button, input")]
        .filter((e) => !e.disabled && e.getClientRects().length > 0)
        .map((e) => e.id || e.textContent.trim()),
    );
    const reached = [];
    const unmarked = [];
    for (let i = 0; i < wanted.length + 2; i++) {
      await page.page.keyboard.press("Tab");
      const [name, outline] = await page.page.evaluate(() => {
        const e = document.activeElement;
        return [e.id || e.textContent.trim(), getComputedStyle(e).outlineStyle];
      });
      reached.push(name);
      if (outline === "none") unmarked.push(name);
    }
    for (const name of wanted) assert.ok(reached.includes(name), name + " is reachable with Tab");
    assert.deepEqual(unmarked.filter((n) => wanted.includes(n)), []);
  });

  it("reduced motion cuts animations to 1 ms", async () => {
    const page = await start({ reducedMotion: "reduce" });
    await page.ready();
    const durations = await page.page.evaluate(() =>
      ["#sync-card", ".logo-ring", ".character"].map((s) => getComputedStyle(document.querySelector(s)).animationDuration),
    );
    assert.deepEqual(durations, ["0.001s", "0.001s", "0.001s"]);
  });

  it("uses the page's own fonts", async () => {
    const page = await start();
    await page.ready();
    const loaded = await page.page.evaluate(async () => {
      await document.fonts.ready;
      return [...new Set([...document.fonts].filter((f) => f.status === "loaded").map((f) => f.family.replace(/"/g, "")))].sort();
    });
    assert.deepEqual(loaded, ["Cinzel", "Inter Variable"]);
  });
});
