// The Settings card: the status load, saving switches and start at login.
import assert from "node:assert/strict";
import { after, afterEach, before, describe, it } from "node:test";
import { pagesForEachTest, status } from "../support/page.mjs";

const start = pagesForEachTest({ before, after, afterEach });

const checked = (page, id) => page.page.isChecked("#" + id);

describe("status load", () => {
  const rows = [
    { prefs: {}, autostart: false, want: [true, true, false, true] },
    { prefs: { autoSync: false, autoInstallAddon: false, notify: false }, autostart: true, want: [false, false, true, false] },
    { prefs: { autoSync: null, autoInstallAddon: "no", notify: "no" }, autostart: "yes", want: [true, true, false, true] },
  ];
  for (const { prefs, autostart, want } of rows) {
    it(JSON.stringify({ prefs, autostart }), async () => {
      const page = await start({ answers: { get_status: { value: { ...status({ autostart, addonVersion: "0.12.1" }), prefs } } } });
      await page.ready();
      assert.deepEqual(
        [
          await checked(page, "pref-autosync"),
          await checked(page, "pref-autoinstall"),
          await checked(page, "pref-autostart"),
          await checked(page, "pref-notify"),
        ],
        want,
      );
      assert.equal(await page.text("#pref-autoinstall-note"), "Installs the addon that ships with this app (v0.12.1) into your WoW Forever client.");
    });
  }

  it("says when another program runs the auto-sync, and again when it has stopped", async () => {
    const page = await start({
      answers: { get_status: { value: status({ autoSyncElsewhere: { pid: 4321, program: "zestwick-cli watch" } }) } },
    });
    await page.ready();
    assert.equal(await page.text("#pref-autosync-note"), "Runs in zestwick-cli watch (pid 4321); this window leaves the syncing to it.");
    await page.setAnswer("get_status", { value: status() });
    await page.emit("prefs-changed", null);
    await page.settled();
    assert.equal(await page.text("#pref-autosync-note"), "When the game starts or exits, after /reload, and every 10 minutes.");
  });

  it("loads again when preferences change elsewhere", async () => {
    const page = await start();
    await page.ready();
    await page.setAnswer("get_status", { value: status({}, { paused: true }) });
    await page.emit("prefs-changed", null);
    await page.settled();
    assert.equal(await page.text("#sync-pill-text"), "Paused");
  });

  it("a failed status load at start-up is logged and the card still leaves Starting", async () => {
    const page = await start({ answers: { get_status: { error: "preferences unreadable" } } });
    await page.ready();
    assert.ok((await page.log()).includes("status load failed: preferences unreadable"));
    assert.deepEqual(await page.toasts(), []);
  });
});

describe("start-up failures", () => {
  const rows = [
    ["pair_status", ["pair_status"]],
    ["update_addons", ["pair_status", "update_addons"]],
    ["detect_installs", ["pair_status", "update_addons", "detect_installs"]],
  ];
  for (const [failing, calls] of rows) {
    it(`${failing} failing stops the sequence`, async () => {
      const page = await start({ answers: { [failing]: { error: "it broke" } } });
      await page.ready();
      // The version line reads the program's version, and the activity log
      // what the program kept, beside the sequence.
      const sequence = (await page.callNames()).filter((name) => name !== "app_version" && name !== "kept_activity");
      assert.deepEqual(sequence, calls);
      assert.ok((await page.log()).includes("startup error: it broke"));
      assert.deepEqual(await page.toasts(), ["Something went wrong at startup: it broke"]);
      assert.equal(await page.page.isDisabled("#refresh"), false, "busy is cleared");
    });
  }
});

describe("switches", () => {
  const rows = [
    { id: "pref-autosync", key: "autoSync" },
    { id: "pref-autoinstall", key: "autoInstallAddon" },
    { id: "pref-notify", key: "notify" },
  ];
  for (const { id, key } of rows) {
    it(`${key}: saved when turned off`, async () => {
      const page = await start();
      await page.ready();
      await page.click("#" + id);
      await page.settled();
      assert.deepEqual((await page.calls("set_prefs")).map((c) => c.args), [{ fields: { [key]: false } }]);
      assert.equal((await page.log())[0], key + " = false");
      assert.equal(await checked(page, id), false);
    });
    it(`${key}: put back when the save fails`, async () => {
      const page = await start({ answers: { set_prefs: { error: "write failed: read-only file system" } } });
      await page.ready();
      await page.click("#" + id);
      await page.settled();
      assert.equal(await checked(page, id), true);
      assert.equal((await page.log())[0], "could not save " + key + ": write failed: read-only file system");
      assert.deepEqual(await page.toasts(), ["Could not save that setting: write failed: read-only file system"]);
    });
  }

  it("turning auto-sync off shows it on the Sync card", async () => {
    const page = await start();
    await page.ready();
    await page.click("#pref-autosync");
    await page.settled();
    assert.deepEqual(await page.texts("#sync-chips .chip"), ["Auto-sync off"]);
  });

  it("start at login takes the state the program reports", async () => {
    const page = await start({ answers: { set_autostart: { value: true } } });
    await page.ready();
    await page.click("#pref-autostart");
    await page.settled();
    assert.deepEqual((await page.calls("set_autostart")).map((c) => c.args), [{ enabled: true }]);
    assert.equal(await checked(page, "pref-autostart"), true);
    assert.equal((await page.log())[0], "start at login enabled");
    assert.equal(await page.page.isDisabled("#pref-autostart"), false);
  });

  it("start at login refused leaves the switch off", async () => {
    const page = await start({ answers: { set_autostart: { error: "cannot write the autostart entry: permission denied" } } });
    await page.ready();
    await page.click("#pref-autostart");
    await page.settled();
    assert.equal(await checked(page, "pref-autostart"), false);
    assert.equal((await page.log())[0], "autostart failed: cannot write the autostart entry: permission denied");
    assert.deepEqual(await page.toasts(), ["Could not change start at login: cannot write the autostart entry: permission denied"]);
    assert.equal(await page.page.isDisabled("#pref-autostart"), false);
  });

  it("a build for Windows names the switch as Windows does", async () => {
    const site = { siteHost: "guild.zestwick.app", autostartName: "Start with Windows", gameFolderExample: "D:\\Games\\World of Warcraft" };
    const page = await start({ site, answers: { set_autostart: { error: "Access is denied" } } });
    await page.ready();
    assert.equal(await page.text("#pref-autostart-name"), "Start with Windows");
    await page.click("#pref-autostart");
    await page.settled();
    assert.deepEqual(await page.toasts(), ["Could not change start with Windows: Access is denied"]);
  });

  it("start at login stays disabled while the call runs", async () => {
    const page = await start({ answers: { set_autostart: { hold: true } } });
    await page.ready();
    await page.click("#pref-autostart");
    await page.waitForOpenCall("set_autostart");
    assert.equal(await page.page.isDisabled("#pref-autostart"), true);
    await page.settle("set_autostart", { value: false });
    await page.settled();
    assert.equal(await checked(page, "pref-autostart"), false, "the program said it is off");
    assert.equal((await page.log())[0], "start at login disabled");
  });
});
