// The "Game clients" card (rows, install, add-folder form) and the
// "Characters" card (merging, order, redraws).
import assert from "node:assert/strict";
import { after, afterEach, before, describe, it } from "node:test";
import { character, client, pagesForEachTest, profile, status } from "../support/page.mjs";

const start = pagesForEachTest({ before, after, afterEach });

async function rows(page) {
  return page.page.evaluate(() =>
    [...document.querySelectorAll("#installs .client")].map((row) => ({
      name: row.querySelector(".client-name").textContent,
      path: row.querySelector(".client-path").title,
      chips: [...row.querySelectorAll(".chip")].map((c) => c.textContent),
      button: row.querySelector("button").textContent.trim(),
      primary: row.querySelector("button").classList.contains("primary"),
    })),
  );
}

const a = "/g/_forever_/WTF/Account/A/SavedVariables/Zestwick.lua";
const b = "/g/_forever_/WTF/Account/B/SavedVariables/Zestwick.lua";

describe("client rows", () => {
  const cases = [
    { name: "an older addon has an update ready", install: client({ addonVersion: "0.9.1" }),
      chips: ["Addon 0.9.1 · update ready"], button: "Update addon", primary: true },
    { name: "the shipped version can be reinstalled", install: client({ addonVersion: "0.10.0" }),
      chips: ["Addon 0.10.0"], button: "Reinstall", primary: false },
    { name: "a newer addon is left as it is", install: client({ addonVersion: "0.11" }),
      chips: ["Addon 0.11"], button: "Reinstall", primary: false },
    { name: "no addon", install: client({ addonVersion: null }),
      chips: ["Addon missing"], button: "Install addon", primary: true },
    { name: "the beta folder is WoW Forever too", install: client({ client: "_classic_beta_", running: true }),
      chips: ["Addon 0.10.0", "Game running"], button: "Reinstall", primary: false },
    { name: "two accounts", install: client({ svPaths: [a, b], svPath: a }),
      chips: ["Addon 0.10.0", "2 WoW accounts"], button: "Reinstall", primary: false },
    { name: "no saved data", install: client({ svPaths: [], svPath: null }),
      chips: ["Addon 0.10.0", "No saved data yet"], button: "Reinstall", primary: false },
    { name: "another flavour keeps its folder name", install: client({ client: "_retail_" }),
      chips: ["Addon 0.10.0"], button: "Reinstall", primary: false, shown: "_retail_" },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const page = await start({ answers: { detect_installs: { value: [c.install] }, get_status: { value: status({ addonVersion: "0.10.0" }) } } });
      await page.ready();
      assert.deepEqual(await rows(page), [
        { name: c.shown ?? "WoW Forever", path: c.install.path, chips: c.chips, button: c.button, primary: c.primary },
      ]);
    });
  }

  it("with no clients shows the empty panel and the first-folder hint", async () => {
    const page = await start({ answers: { detect_installs: { value: [] } } });
    await page.ready();
    assert.equal(await page.text("#installs .empty-title"), "No WoW Forever client found");
    assert.equal(await page.text("#installs .empty-text"), "Add the folder you installed World of Warcraft into, below.");
    assert.equal(await page.page.getAttribute("#add-root-path", "placeholder"), "Your World of Warcraft folder, e.g. ~/Games/World of Warcraft");
  });

  it("the folder example is written the way the build's system writes paths", async () => {
    const cases = [
      { example: "~/Games/World of Warcraft", installs: [], expected: "Your World of Warcraft folder, e.g. ~/Games/World of Warcraft" },
      { example: "D:\\Games\\World of Warcraft", installs: [], expected: "Your World of Warcraft folder, e.g. D:\\Games\\World of Warcraft" },
      { example: "D:\\Games\\World of Warcraft", installs: [client()], expected: "Another WoW folder, e.g. D:\\Games\\World of Warcraft" },
    ];
    for (const { example, installs, expected } of cases) {
      const site = { siteHost: "guild.zestwick.app", autostartName: "Start at login", gameFolderExample: example };
      const page = await start({ site, answers: { detect_installs: { value: installs } } });
      await page.ready();
      assert.equal(await page.page.getAttribute("#add-root-path", "placeholder"), expected);
    }
  });

  it("installs into the client's folder and reloads the clients", async () => {
    const page = await start({ answers: { detect_installs: { value: [client({ addonVersion: null, running: true })] } } });
    await page.ready();
    await page.setAnswer("detect_installs", { value: [client({ running: true })] });
    await page.click("#installs .client button");
    await page.settled();
    assert.deepEqual((await page.calls("install_addon")).map((c) => c.args), [{ installPath: "/games/wow/_forever_" }]);
    assert.deepEqual(await page.toasts(), ["Zestwick 0.10.0 installed. /reload in game to load it."]);
    assert.equal((await page.log())[0], "Zestwick 0.10.0 installed");
    assert.deepEqual((await rows(page))[0].chips, ["Addon 0.10.0", "Game running"]);
  });

  it("a failed install is logged and toasted", async () => {
    const page = await start({ answers: { install_addon: { error: "write failed: no space left on device" } } });
    await page.ready();
    await page.click("#installs .client button");
    await page.settled();
    assert.equal((await page.log())[0], "addon install failed: write failed: no space left on device");
    assert.deepEqual(await page.toasts(), ["Addon install failed: write failed: no space left on device"]);
    assert.equal(await page.text("#installs .client button"), "Reinstall");
  });
});

describe("add-folder form", () => {
  it("an empty submit shakes the field and calls nothing", async () => {
    const page = await start();
    await page.ready();
    const before = (await page.calls()).length;
    await page.page.fill("#add-root-path", "   ");
    await page.page.press("#add-root-path", "Enter");
    await page.settled();
    assert.equal((await page.calls()).length, before);
    assert.equal(await page.page.locator("#add-root-path.invalid.shake").count(), 1);
    assert.equal(await page.page.evaluate(() => document.activeElement.id), "add-root-path");
    await page.page.type("#add-root-path", "D");
    assert.equal(await page.page.locator("#add-root-path.invalid").count(), 0, "typing clears the mark");
  });

  it("adds a folder, tells how many clients it found and reads their characters", async () => {
    const found = [client(), client({ client: "_classic_beta_", path: "/d/_classic_beta_", svPaths: [b], svPath: b })];
    const page = await start({ answers: { add_custom_root: { value: found } } });
    await page.ready();
    await page.page.fill("#add-root-path", "  /d  ");
    await page.click("#add-root");
    await page.settled();
    assert.deepEqual((await page.calls("add_custom_root")).map((c) => c.args), [{ path: "/d" }]);
    assert.deepEqual(await page.toasts(), ["Folder added. 2 WoW Forever clients found."]);
    assert.equal((await page.log())[0], "added client folder /d: 2 client(s) found");
    assert.equal(await page.page.inputValue("#add-root-path"), "");
    assert.equal((await rows(page)).length, 2);
    assert.deepEqual((await page.calls("read_profiles")).slice(-2).map((c) => c.args.svPath), [client().svPath, b]);
  });

  it("a folder without a client marks the field and explains", async () => {
    const error = "no WoW Forever client found in that folder";
    const page = await start({ answers: { add_custom_root: { error } } });
    await page.ready();
    await page.page.fill("#add-root-path", "/tmp/empty");
    await page.click("#add-root");
    await page.settled();
    assert.equal(await page.page.locator("#add-root-path.invalid").count(), 1);
    assert.deepEqual(await page.toasts(), ["Could not add that folder: " + error]);
    assert.equal((await page.log())[0], "could not add folder: " + error);
    assert.equal(await page.page.inputValue("#add-root-path"), "/tmp/empty");
  });
});

async function characters(page) {
  return page.page.evaluate(() =>
    [...document.querySelectorAll("#characters .character")].map((card) => ({
      name: card.querySelector(".character-name").textContent,
      details: card.querySelector(".character-details").textContent,
    })),
  );
}

describe("characters", () => {
  const twoFiles = [client({ svPaths: [a, b], svPath: a })];
  function readAnswers(first, second) {
    return { detect_installs: { value: twoFiles }, read_profiles: [{ value: first }, { value: second }] };
  }

  const merges = [
    { name: "the later capture wins",
      first: profile({ k: character("Old", 100, { level: 10 }) }), second: profile({ k: character("New", 200, { level: 11 }) }),
      want: ["New"] },
    { name: "equal times keep the first file's",
      first: profile({ k: character("First", 100) }), second: profile({ k: character("Second", 100) }),
      want: ["First"] },
    { name: "a missing time counts as zero",
      first: profile({ k: character("Timed", 1) }), second: profile({ k: { name: "Untimed" } }),
      want: ["Timed"] },
    { name: "newest first, ties in the order first met",
      first: profile({ x: character("Tie1", 50), y: character("Newest", 90) }),
      second: profile({ z: character("Tie2", 50), w: { name: "NoTime" } }),
      want: ["Newest", "Tie1", "Tie2", "NoTime"] },
  ];
  for (const m of merges) {
    it(m.name, async () => {
      const page = await start({ answers: readAnswers(m.first, m.second) });
      await page.ready();
      assert.deepEqual((await characters(page)).map((c) => c.name), m.want);
    });
  }

  it("reads a path shared by two clients once", async () => {
    const page = await start({ answers: { detect_installs: { value: [client({ svPaths: [a] }), client({ path: "/other", svPaths: [], svPath: a })] } } });
    await page.ready();
    assert.deepEqual((await page.calls("read_profiles")).map((c) => c.args.svPath), [a]);
  });

  it("shows details, class colours, counts and the footnote", async () => {
    const first = profile(
      {
        a: character("Thrall", 300, { className: "Shaman", specName: "Enhancement", level: 60 }),
        b: character("Arthas", 200, { className: "Death Knight", specName: "", level: 0 }),
        c: { name: "", capturedAt: 100 },
        d: character("Odd", 50, { className: "Tinker", specName: "Gadget", level: null }),
      },
      { acks: { x: 1, y: 2 }, schemaVersion: 4 },
    );
    const second = profile({}, { acks: { z: 1 }, schemaVersion: undefined });
    const page = await start({ answers: readAnswers(first, second) });
    await page.ready();
    assert.deepEqual(await characters(page), [
      { name: "Thrall", details: "Level 60 · Enhancement Shaman" },
      { name: "Arthas", details: "Death Knight" },
      { name: "Unknown", details: "No details yet" },
      { name: "Odd", details: "Gadget Tinker" },
    ]);
    const colours = await page.page.evaluate(() =>
      [...document.querySelectorAll("#characters .character")].map((c) => c.style.getPropertyValue("--class-colour")),
    );
    assert.deepEqual(colours, ["#2a8cf0", "#c41e3a", "", ""]);
    assert.equal(await page.text("#captures"), "4 characters");
    assert.equal(await page.text("#captures-note"), "3 assignment updates acknowledged in game · data schema 4");
  });

  it("skips a file that cannot be read and goes on", async () => {
    const page = await start({
      answers: { detect_installs: { value: twoFiles }, read_profiles: [{ error: "file is too large" }, { value: profile({ k: character("Jaina", 5) }, { acks: { q: 1 } }) }] },
    });
    await page.ready();
    assert.ok((await page.log()).includes("could not read " + a + ": file is too large"));
    assert.deepEqual((await characters(page)).map((c) => c.name), ["Jaina"]);
    assert.equal(await page.text("#captures"), "1 character");
    assert.equal(await page.text("#captures-note"), "1 assignment update acknowledged in game · data schema 3");
  });

  const empties = [
    { name: "files without characters", answers: { read_profiles: { value: profile({}) } }, title: "No characters captured yet", note: true },
    { name: "no files at all", answers: { detect_installs: { value: [client({ svPaths: [], svPath: null })] } }, title: "No saved data yet", note: false },
    { name: "every file failing", answers: { read_profiles: { error: "not a SavedVariables file this app detected" } }, title: "No characters captured yet", note: false },
  ];
  for (const e of empties) {
    it("empty: " + e.name, async () => {
      const page = await start({ answers: e.answers });
      await page.ready();
      assert.equal(await page.text("#characters .empty-title"), e.title);
      assert.equal(await page.text("#characters .empty-text"), "Log in to a character with the addon enabled, then /reload or log out.");
      assert.equal(await page.text("#captures"), "none yet");
      assert.equal((await page.text("#captures-note")) !== "", e.note);
    });
  }

  it("staggers the fade-in up to the 13th card", async () => {
    const many = Object.fromEntries(Array.from({ length: 15 }, (_, i) => ["k" + i, character("C" + i, 1000 - i)]));
    const page = await start({ answers: { read_profiles: { value: profile(many) } } });
    await page.ready();
    const delays = await page.page.evaluate(() => [...document.querySelectorAll(".character")].map((c) => c.style.animationDelay));
    assert.deepEqual(delays.slice(0, 3), ["0ms", "35ms", "70ms"]);
    assert.deepEqual(delays.slice(11), ["385ms", "420ms", "420ms", "420ms"]);
  });

  it("shows when each character was captured", async () => {
    const at = Date.parse("2026-12-14T11:00:00Z") / 1000;
    const page = await start({ answers: { read_profiles: { value: profile({ k: character("Sylvanas", at) }) } } });
    await page.ready();
    assert.equal(await page.text(".character-updated"), "updated 1 hour ago");
  });
});

describe("rescan", () => {
  it("a rescan that changes nothing redraws nothing", async () => {
    const page = await start();
    await page.ready();
    await page.page.evaluate(() => {
      for (const id of ["installs", "characters"]) document.getElementById(id).firstElementChild.dataset.marked = "1";
    });
    await page.click("#refresh");
    await page.settled();
    assert.equal(await page.text("#refresh"), "Up to date");
    const marked = await page.page.evaluate(() =>
      ["installs", "characters"].map((id) => document.getElementById(id).firstElementChild.dataset.marked),
    );
    assert.deepEqual(marked, ["1", "1"]);
    await page.advance(1400);
    assert.equal(await page.text("#refresh"), "Rescan");
  });

  it("a rescan that finds a change redraws it", async () => {
    const page = await start();
    await page.ready();
    await page.setAnswer("read_profiles", { value: profile({ k: character("Eldra", 1765700000, { level: 61 }) }) });
    await page.click("#refresh");
    await page.settled();
    assert.deepEqual(await characters(page), [{ name: "Eldra", details: "Level 61 · Frost Mage" }]);
  });

  it("a failed rescan is logged and toasted", async () => {
    const page = await start();
    await page.ready();
    await page.setAnswer("detect_installs", { error: "cannot read the prefix" });
    await page.click("#refresh");
    await page.settled();
    assert.equal((await page.log())[0], "rescan failed: cannot read the prefix");
    assert.deepEqual(await page.toasts(), ["Rescan failed: cannot read the prefix"]);
    assert.equal(await page.text("#refresh"), "Rescan");
  });

  it("shows loading placeholders until the first drawing", async () => {
    const page = await start({ answers: { detect_installs: { hold: true } } });
    await page.waitForOpenCall("detect_installs");
    assert.equal(await page.page.locator("#installs .placeholder").count(), 1);
    assert.equal(await page.page.locator("#characters .placeholder").count(), 3);
    assert.equal(await page.text("#captures"), "…");
  });
});
