// The update banner, the check schedule and diagnostics on the real page with
// a fake command channel.
import assert from "node:assert/strict";
import { after, afterEach, before, test } from "node:test";

import { pagesForEachTest } from "../support/page.mjs";

const start = pagesForEachTest({ before, after, afterEach });

const offer = (fields = {}) => ({
  version: "0.19.0",
  currentVersion: "0.18.2",
  date: "2026-12-01T10:00:00+00:00",
  body: "Faster sync.",
  rawJson: {},
  packageManaged: false,
  ...fields,
});

// The page after its start-up and the silent check that ends it; `update`
// is what the check finds (one fixture or a list used in turn).
async function started(answers = {}, options = {}) {
  const page = await start({ answers: { update_check: { value: null }, ...answers }, ...options });
  await page.ready();
  await checked(page);
  return page;
}

async function checked(page) {
  await page.page.waitForFunction(
    () => !document.getElementById("check-update").disabled && !document.getElementById("update-status").textContent.startsWith("checking"),
    null,
    { polling: 50 },
  );
}

const count = async (page, name) => (await page.calls(name)).length;
const visible = (page, id) => page.page.locator("#" + id).isVisible();
const waitFor = (page, id, expected) =>
  page.page.waitForFunction(([id, expected]) => document.getElementById(id).textContent === expected, [id, expected], { polling: 50 });

test("the same version is up to date and clears the tray's update texts", async () => {
  for (const update of [null, offer({ version: "0.18.2" })]) {
    const page = await started({ update_check: { value: update } });
    assert.match(await page.text("#update-status"), /^up to date · checked \d\d:\d\d$/);
    assert.equal(await visible(page, "update-banner"), false);
    assert.deepEqual((await page.calls("set_update_available")).at(-1).args, { version: null });
    assert.equal(await page.text("#version"), "v0.18.2");
  }
});

test("an offer shows the banner, names the version to the tray and cuts long notes to 180", async () => {
  const notes = "Word  \n\t".repeat(10) + "x".repeat(500);
  const page = await started({ update_check: { value: offer({ body: notes }) } });
  assert.equal(await visible(page, "update-banner"), true);
  assert.equal(await page.text("#update-title"), "Update 0.19.0 available");
  const expected = notes.replace(/\s+/g, " ").trim().slice(0, 180);
  assert.equal(await page.text("#update-text"), "You have 0.18.2. " + expected);
  assert.equal(await page.text("#update-status"), "update 0.19.0 available");
  assert.equal(await page.page.getAttribute("#update-status", "class"), "available");
  assert.deepEqual((await page.calls("set_update_available")).at(-1).args, { version: "0.19.0" });
  assert.equal(await visible(page, "update-restart"), false);
  assert.equal(await visible(page, "update-progress"), false);
});

test("without notes the banner offers to install in place", async () => {
  const page = await started({ update_check: { value: offer({ body: "  " }) } });
  assert.equal(await page.text("#update-text"), "You have 0.18.2. Install to update in place.");
});

test("focus re-checks only when the last check is more than 5 minutes old", async () => {
  const page = await started();
  assert.equal(await count(page, "update_check"), 1);
  const focus = () => page.page.evaluate(() => window.dispatchEvent(new Event("focus")));
  await page.page.clock.fastForward("04:00");
  await focus();
  await page.settled();
  assert.equal(await count(page, "update_check"), 1);
  await page.page.clock.fastForward("02:00");
  await focus();
  await checked(page);
  assert.equal(await count(page, "update_check"), 2);
  // A silent check toasts nothing.
  assert.deepEqual(await page.toasts(), []);
});

test("a check runs every hour", async () => {
  const page = await started();
  await page.advance(3_600_000);
  await checked(page);
  assert.equal(await count(page, "update_check"), 2);
});

test("the check button and the tray's event only re-open a pending update", async () => {
  const page = await started({ update_check: { value: offer() } });
  for (const ask of [() => page.click("#check-update"), () => page.emit("tray-check-update")]) {
    await page.click("#update-dismiss");
    assert.equal(await visible(page, "update-banner"), false);
    assert.equal(await page.text("#update-status"), "update 0.19.0 available");
    await ask();
    assert.equal(await visible(page, "update-banner"), true);
  }
  assert.equal(await count(page, "update_check"), 1);
});

test("a check asked for without an update pending says so aloud", async () => {
  const page = await started();
  await page.emit("tray-check-update");
  await checked(page);
  assert.deepEqual(await page.toasts(), ["You're on the latest version (v0.18.2)."]);
  assert.equal(await count(page, "update_check"), 2);
});

test("a failed check marks the status line and keeps the pending update", async () => {
  const page = await started({
    update_check: [{ value: offer() }, { error: "could not fetch the release manifest: 503 Service Unavailable" }],
  });
  await page.advance(3_600_000);
  await checked(page);
  assert.equal(await page.text("#update-status"), "update check failed · try again");
  assert.equal(await page.page.getAttribute("#update-status", "class"), "failed");
  assert.equal(await visible(page, "update-banner"), true);
  assert.deepEqual(await page.toasts(), []);
  await page.click("#update-dismiss");
  await page.click("#check-update");
  assert.equal(await visible(page, "update-banner"), true, "the pending update is still there");
});

test("download progress: a fraction with a length, a sweeping bar without one", async () => {
  for (const length of [2048, undefined]) {
    const page = await started({ update_check: { value: offer() }, update_install: { hold: true } });
    await page.click("#update-install");
    await page.waitForOpenCall("update_install");
    await page.emit("update-progress", { event: "Started", data: length ? { contentLength: length } : {} });
    await page.emit("update-progress", { event: "Progress", data: { chunkLength: 1024 } });
    const bar = page.page.locator("#update-progress");
    assert.equal(await bar.isVisible(), true);
    if (length) {
      assert.equal(await bar.evaluate((b) => b.value), 0.5);
      assert.equal(await page.text("#update-text"), "Downloading the update… 50%");
    } else {
      assert.equal(await bar.getAttribute("value"), null, "indeterminate");
      assert.equal(await page.text("#update-text"), "Downloading the update…");
    }
    await page.emit("update-progress", { event: "Finished" });
    assert.equal(await bar.getAttribute("value"), null);
    assert.equal(await page.text("#update-text"), "Installing…");
    assert.equal(await visible(page, "update-install"), false);
    assert.equal(await visible(page, "update-dismiss"), false);
    await page.settle("update_install", { value: null });
    await waitFor(page, "update-title", "Updated to 0.19.0");
  }
});

test("after the install the program restarts when the countdown ends", async () => {
  const page = await started({ update_check: { value: offer() }, update_install: { value: null }, app_restart: { value: null } });
  // Every text the banner shows, in order.
  await page.page.evaluate(() => {
    window.__bannerTexts = [];
    const text = document.getElementById("update-text");
    new MutationObserver(() => window.__bannerTexts.push(text.textContent)).observe(text, {
      childList: true,
      characterData: true,
      subtree: true,
    });
  });
  await page.click("#update-install");
  await waitFor(page, "update-title", "Updated to 0.19.0");
  assert.equal(await visible(page, "update-restart"), true);
  assert.equal(await page.page.locator("#update-progress").evaluate((b) => b.value), 1);
  assert.equal(await count(page, "app_restart"), 0);
  await page.advance(3000);
  await waitFor(page, "update-text", "Restarting…");
  await page.advance(5000);
  const texts = await page.page.evaluate(() => window.__bannerTexts);
  assert.deepEqual(texts.slice(texts.indexOf("Restarting in 3…")), [
    "Restarting in 3…",
    "Restarting in 2…",
    "Restarting in 1…",
    "Restarting…",
  ]);
  assert.equal(await count(page, "app_restart"), 1);
});

test("a failed install can be tried again and a failed restart says how to finish", async () => {
  const page = await started({
    update_check: { value: offer() },
    update_install: [{ error: "signature check failed: the signature was made with another key" }, { value: null }],
    app_restart: [{ error: "cannot start /opt/z: No such file or directory" }, { value: null }],
  });
  await page.click("#update-install");
  await waitFor(page, "update-title", "Update 0.19.0 failed");
  assert.equal(await page.text("#update-text"), "signature check failed: the signature was made with another key");
  assert.equal(await visible(page, "update-install"), true);
  assert.equal(await visible(page, "update-dismiss"), true);
  assert.equal(await visible(page, "update-progress"), false);
  assert.equal((await page.toasts()).at(-1), "The update failed. Try again, or download it from guild.zestwick.app.");

  await page.click("#update-install");
  await waitFor(page, "update-title", "Updated to 0.19.0");
  await page.click("#update-restart");
  await page.settled();
  assert.equal((await page.toasts()).at(-1), "Restart failed. Close and reopen the app to finish the update.");
  assert.equal(await count(page, "update_install"), 2);
  // "Restart now" still works after the failure.
  await page.click("#update-restart");
  await page.settled();
  assert.equal(await count(page, "app_restart"), 2);
});

test("a copy managed by the package manager is told where to get the update", async () => {
  const page = await started({ update_check: { value: offer({ packageManaged: true }) } });
  assert.equal(await visible(page, "update-install"), false);
  assert.match(await page.text("#update-text"), /package manager.*guild\.zestwick\.app/);
});

test("diagnostics name the program, the sign-in and the clients and keep the first 4000 characters of the log", async () => {
  const client = {
    client: "_forever_",
    path: "/games/wow/_forever_",
    addonVersion: "1.4.0",
    executable: "/games/wow/_forever_/Wow.exe",
    running: true,
    svPath: "/games/wow/_forever_/WTF/Account/A/SavedVariables/Zestwick.lua",
  };
  // The page writes the clipboard itself when the web view lets it, else asks the shell.
  for (const clipboard of ["granted", "refused"]) {
    const page = await started(
      {
        get_status: { value: { addonVersion: "1.4.0", installs: [client, { client: "_classic_beta_", path: "/b" }] } },
        pair_status: { value: { paired: true, user: { id: "1047", member: true, officer: false } } },
        write_clipboard: { value: null },
      },
      { clipboard },
    );
    await page.page.evaluate(async () => {
      const { logActivity } = await import("./activity.js");
      for (let i = 0; i < 120; i++) logActivity(`entry ${i} `.padEnd(60, "."));
    });
    await page.click("#activity-toggle");
    await page.click("#diagnostics");
    await page.page.waitForFunction(() => document.getElementById("diagnostics").textContent.includes("Copied"), null, { polling: 50 });
    assert.equal((await page.toasts()).at(-1), "Diagnostics copied. Paste them to an officer when asking for help.");
    const shell = await page.calls("write_clipboard");
    assert.equal(shell.length, clipboard === "granted" ? 0 : 1);
    const copied = clipboard === "granted" ? await page.page.evaluate(() => navigator.clipboard.readText()) : shell[0].args.text;
    const [head, log] = copied.split("\n\n");
    assert.deepEqual(head.split("\n"), [
      "Zestwick Companion v0.18.2",
      "paired: Discord 1047 (member: true, officer: false)",
      "addon (bundled): v1.4.0",
      "client _forever_: addon 1.4.0 · /games/wow/_forever_",
      "  exe: /games/wow/_forever_/Wow.exe · running: yes · savedVariables: /games/wow/_forever_/WTF/Account/A/SavedVariables/Zestwick.lua",
      "client _classic_beta_: addon missing · /b",
      "  exe: ? · running: no · savedVariables: none",
    ]);
    assert.equal(log.length, 4000);
    assert.match(log.split("\n")[0], /entry 119 /, "newest first");
  }
});
