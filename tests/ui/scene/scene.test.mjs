// The header scene: the same picture on every start, and the city anchored at
// the bottom right however narrow the window.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, afterEach, before, test } from "node:test";

import { pagesForEachTest } from "../support/page.mjs";

// Screenshots for a person to look at: under CTest in the build folder.
const shots = process.env.ZW_SHOT_DIR ?? path.join(tmpdir(), "zestwick-page-shots");

const start = pagesForEachTest({ before, after, afterEach });

const sceneMarkup = (page) => page.locator("#scene").evaluate((scene) => scene.innerHTML);

test("two starts draw byte-identical markup, layers in order", async () => {
  const markups = [];
  for (let run = 0; run < 2; run++) {
    const h = await start();
    markups.push(await sceneMarkup(h.page));
    if (run === 0) {
      const layers = await h.page.locator("#scene > *").evaluateAll((all) => all.map((e) => e.getAttribute("class")));
      assert.deepEqual(layers, [
        "scene-sky",
        "scene-stars scene-stars-a",
        "scene-stars scene-stars-b",
        "scene-aurora scene-aurora-a",
        "scene-aurora scene-aurora-b",
        "scene-ridges",
        "scene-glow",
        "scene-city",
        "scene-foreground",
        "scene-scrim",
      ]);
      assert.equal(await h.page.locator("#scene circle[fill='#dcebf7']").count(), 90);
      const svgs = h.page.locator("#scene > svg");
      for (const svg of await svgs.all()) {
        assert.equal(await svg.getAttribute("viewBox"), "0 0 960 230");
        assert.equal(await svg.getAttribute("preserveAspectRatio"), "xMaxYMax slice");
        assert.equal(await svg.getAttribute("focusable"), "false");
      }
    }
  }
  assert.ok(markups[0].length > 10000);
  assert.equal(markups[0], markups[1]);
});

test("the generator and the ridges are the seeded ones", async () => {
  const h = await start();
  const figures = await h.page.evaluate(async () => {
    const { seededRandom, ridge } = await import("./scene.js");
    const r = seededRandom(1);
    return { first: [r(), r(), r()], points: ridge(11, 168, 80).length, again: seededRandom(1)() };
  });
  // The generator's first numbers for seed 1, worked out apart from the page from its four steps in 64-bit integers.
  assert.equal(figures.first[0], 0.6270739405881613);
  assert.equal(figures.again, figures.first[0]);
  assert.equal(figures.points, 65);
});

test("a narrow window crops from the left and keeps the city at the bottom right", async () => {
  await mkdir(shots, { recursive: true });
  const placements = [];
  // With an update offered, so the shots show the version line and the banner under the header.
  const update = { version: "0.19.0", currentVersion: "0.18.2", body: "Faster sync." };
  for (const [width, height] of [[760, 800], [560, 600]]) {
    const h = await start({ viewport: { width, height }, reducedMotion: "reduce", answers: { update_check: { value: update } } });
    await h.ready();
    await h.page.locator("#update-banner").waitFor();
    const hero = h.page.locator(".hero");
    await hero.screenshot({ path: path.join(shots, `header-${width}.png`), animations: "disabled" });
    await h.page.screenshot({ path: path.join(shots, `page-${width}x${height}.png`), animations: "disabled" });
    placements.push(
      await h.page.evaluate(() => {
        const header = document.querySelector(".hero").getBoundingClientRect();
        const city = document.querySelector(".scene-city g").getBoundingClientRect();
        return { right: header.right - city.right, bottom: header.bottom - city.bottom, width: city.width };
      }),
    );
  }
  const [wide, narrow] = placements;
  assert.ok(Math.abs(wide.right - narrow.right) < 1, JSON.stringify(placements));
  assert.ok(Math.abs(wide.bottom - narrow.bottom) < 1, JSON.stringify(placements));
  assert.ok(Math.abs(wide.width - narrow.width) < 1, JSON.stringify(placements));
});
