// The update banner, the check schedule and diagnostics on the real page with
// a fake command channel.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { gate, launch, openPage } from "../page_harness.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const offer = (fields = {}) => ({
  version: "0.19.0",
  currentVersion: "0.18.2",
  date: "2026-12-01T10:00:00+00:00",
  body: "Faster sync.",
  rawJson: {},
  packageManaged: false,
  ...fields,
});

// The program's answers at start; `update` is what the check finds.
function program(update, extra = {}) {
  return {
    app_version: () => "0.18.2",
    get_status: () => ({ addonVersion: "1.4.0", installs: [] }),
    pair_status: () => ({ paired: false }),
    set_update_available: () => null,
    update_check: () => update,
    ...extra,
  };
}

const text = (page, id) => page.locator("#" + id).textContent();
const visible = (page, id) => page.locator("#" + id).isVisible();

async function started(harness) {
  await harness.page.waitForFunction(() => !document.getElementById("check-update").disabled);
  await harness.page.waitForFunction(() => !document.getElementById("update-status").textContent.startsWith("checking"));
}

test("the same version is up to date and clears the tray's update texts", async () => {
  for (const update of [null, offer({ version: "0.18.2" })]) {
    const h = await openPage(browser, program(update));
    await started(h);
    assert.match(await text(h.page, "update-status"), /^up to date · checked \d\d:\d\d$/);
    assert.equal(await visible(h.page, "update-banner"), false);
    const tray = h.calls.filter((c) => c.name === "set_update_available");
    assert.deepEqual(tray.at(-1).args, { version: null });
    assert.equal(await text(h.page, "version"), "v0.18.2");
    await h.close();
  }
});

test("an offer shows the banner, names the version to the tray and cuts long notes to 180", async () => {
  const notes = "Word  \n\t".repeat(10) + "x".repeat(500);
  const h = await openPage(browser, program(offer({ body: notes })));
  await started(h);
  assert.equal(await visible(h.page, "update-banner"), true);
  assert.equal(await text(h.page, "update-title"), "Update 0.19.0 available");
  const expected = notes.replace(/\s+/g, " ").trim().slice(0, 180);
  assert.equal(await text(h.page, "update-text"), "You have 0.18.2. " + expected);
  assert.equal(await text(h.page, "update-status"), "update 0.19.0 available");
  assert.equal(await h.page.locator("#update-status").getAttribute("class"), "available");
  assert.deepEqual(h.calls.filter((c) => c.name === "set_update_available").at(-1).args, { version: "0.19.0" });
  assert.equal(await visible(h.page, "update-restart"), false);
  assert.equal(await visible(h.page, "update-progress"), false);
  await h.close();
});

test("without notes the banner offers to install in place", async () => {
  const h = await openPage(browser, program(offer({ body: "  " })));
  await started(h);
  assert.equal(await text(h.page, "update-text"), "You have 0.18.2. Install to update in place.");
  await h.close();
});

test("focus re-checks only when the last check is more than 5 minutes old", async () => {
  const h = await openPage(browser, program(null), { clock: true });
  await started(h);
  assert.equal(h.count("update_check"), 1);
  const focus = () => h.page.evaluate(() => window.dispatchEvent(new Event("focus")));
  await h.page.clock.fastForward("04:00");
  await focus();
  await h.page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  assert.equal(h.count("update_check"), 1);
  await h.page.clock.fastForward("02:00");
  await focus();
  await h.page.waitForFunction(() => true);
  await started(h);
  assert.equal(h.count("update_check"), 2);
  // A silent check toasts nothing.
  assert.equal(await h.page.locator("#toasts > *").count(), 0);
  await h.close();
});

test("a check runs every hour", async () => {
  const h = await openPage(browser, program(null), { clock: true });
  await started(h);
  await h.page.clock.runFor("01:00:00");
  await started(h);
  assert.equal(h.count("update_check"), 2);
  await h.close();
});

test("the check button and the tray's event only re-open a pending update", async () => {
  const h = await openPage(browser, program(offer()));
  await started(h);
  for (const ask of [() => h.page.click("#check-update"), () => h.emit("tray-check-update")]) {
    await h.page.click("#update-dismiss");
    assert.equal(await visible(h.page, "update-banner"), false);
    assert.equal(await text(h.page, "update-status"), "update 0.19.0 available");
    await ask();
    assert.equal(await visible(h.page, "update-banner"), true);
  }
  assert.equal(h.count("update_check"), 1);
  await h.close();
});

test("a check asked for without an update pending says so aloud", async () => {
  const h = await openPage(browser, program(null));
  await started(h);
  await h.emit("tray-check-update");
  await h.page.waitForFunction(() => document.querySelector("#toasts > *"));
  assert.equal(await h.page.locator("#toasts > *").first().textContent(), "You're on the latest version (v0.18.2).");
  assert.equal(h.count("update_check"), 2);
  await h.close();
});

test("a failed check marks the status line and keeps the pending update", async () => {
  let answer = offer();
  const h = await openPage(
    browser,
    program(null, {
      update_check: () => {
        if (answer instanceof Error) throw answer.message;
        return answer;
      },
    }),
    { clock: true },
  );
  await started(h);
  answer = new Error("could not fetch the release manifest: 503 Service Unavailable");
  await h.page.clock.runFor("01:00:00");
  await started(h);
  assert.equal(await text(h.page, "update-status"), "update check failed · try again");
  assert.equal(await h.page.locator("#update-status").getAttribute("class"), "failed");
  assert.equal(await visible(h.page, "update-banner"), true);
  assert.equal(await h.page.locator("#toasts > *").count(), 0);
  await h.page.click("#update-dismiss");
  await h.page.click("#check-update");
  assert.equal(await visible(h.page, "update-banner"), true, "the pending update is still there");
  await h.close();
});

test("download progress: a fraction with a length, a sweeping bar without one", async () => {
  for (const length of [2048, undefined]) {
    const install = gate();
    const h = await openPage(browser, program(offer(), { update_install: () => install.promise }), { clock: true });
    await started(h);
    await h.page.click("#update-install");
    await h.emit("update-progress", { event: "Started", data: length ? { contentLength: length } : {} });
    await h.emit("update-progress", { event: "Progress", data: { chunkLength: 1024 } });
    const bar = h.page.locator("#update-progress");
    assert.equal(await bar.isVisible(), true);
    if (length) {
      assert.equal(await bar.evaluate((b) => b.value), 0.5);
      assert.equal(await text(h.page, "update-text"), "Downloading the update… 50%");
    } else {
      assert.equal(await bar.getAttribute("value"), null, "indeterminate");
      assert.equal(await text(h.page, "update-text"), "Downloading the update…");
    }
    await h.emit("update-progress", { event: "Finished" });
    assert.equal(await bar.getAttribute("value"), null);
    assert.equal(await text(h.page, "update-text"), "Installing…");
    assert.equal(await visible(h.page, "update-install"), false);
    assert.equal(await visible(h.page, "update-dismiss"), false);
    install.open(null);
    await h.page.waitForFunction(() => document.getElementById("update-title").textContent.startsWith("Updated"));
    await h.close();
  }
});

test("after the install the program restarts when the countdown ends", async () => {
  const h = await openPage(browser, program(offer(), { update_install: () => null, app_restart: () => null }), {
    clock: true,
  });
  await started(h);
  // Every text the banner shows, in order.
  await h.page.evaluate(() => {
    window.__bannerTexts = [];
    const text = document.getElementById("update-text");
    new MutationObserver(() => window.__bannerTexts.push(text.textContent)).observe(text, {
      childList: true,
      characterData: true,
      subtree: true,
    });
  });
  await h.page.click("#update-install");
  await h.page.waitForFunction(() => document.getElementById("update-title").textContent === "Updated to 0.19.0");
  assert.equal(await visible(h.page, "update-restart"), true);
  assert.equal(await h.page.locator("#update-progress").evaluate((b) => b.value), 1);
  await h.page.clock.runFor(3000);
  await h.page.waitForFunction(() => document.getElementById("update-text").textContent === "Restarting…");
  await h.page.clock.runFor(5000);
  const texts = await h.page.evaluate(() => window.__bannerTexts);
  assert.deepEqual(texts.slice(texts.indexOf("Restarting in 3…")), [
    "Restarting in 3…",
    "Restarting in 2…",
    "Restarting in 1…",
    "Restarting…",
  ]);
  assert.equal(h.count("app_restart"), 1);
  await h.close();
});

test("a failed install can be tried again and a failed restart says how to finish", async () => {
  let installs = 0;
  const h = await openPage(
    browser,
    program(offer(), {
      update_install: () => {
        installs += 1;
        if (installs === 1) throw "signature check failed: the signature was made with another key";
        return null;
      },
      app_restart: () => {
        throw "cannot start /opt/z: No such file or directory";
      },
    }),
  );
  await started(h);
  await h.page.click("#update-install");
  await h.page.waitForFunction(() => document.getElementById("update-title").textContent === "Update 0.19.0 failed");
  assert.equal(await text(h.page, "update-text"), "signature check failed: the signature was made with another key");
  assert.equal(await visible(h.page, "update-install"), true);
  assert.equal(await visible(h.page, "update-dismiss"), true);
  assert.equal(await visible(h.page, "update-progress"), false);
  assert.equal(await h.page.locator("#toasts > *").last().textContent(), "The update failed. Try again, or download it from guild.zestwick.app.");

  await h.page.click("#update-install");
  await h.page.waitForFunction(() => document.getElementById("update-title").textContent === "Updated to 0.19.0");
  await h.page.click("#update-restart");
  await h.page.waitForFunction(() => document.querySelector("#toasts > :last-child")?.textContent.startsWith("Restart failed"));
  assert.equal(await h.page.locator("#toasts > *").last().textContent(), "Restart failed. Close and reopen the app to finish the update.");
  assert.equal(installs, 2);
  await h.close();
});

test("a copy managed by the package manager is told where to get the update", async () => {
  const h = await openPage(browser, program(offer({ packageManaged: true })));
  await started(h);
  assert.equal(await visible(h.page, "update-install"), false);
  assert.match(await text(h.page, "update-text"), /package manager.*guild\.zestwick\.app/);
  await h.close();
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
  for (const permitted of [true, false]) {
    let shellClipboard = null;
    const h = await openPage(
      browser,
      program(null, {
        get_status: () => ({ addonVersion: "1.4.0", installs: [client, { client: "_classic_beta_", path: "/b" }] }),
        pair_status: () => ({ paired: true, user: { id: "1047", member: true, officer: false } }),
        write_clipboard: ({ text }) => {
          shellClipboard = text;
        },
      }),
      permitted ? { permissions: ["clipboard-read", "clipboard-write"] } : { clipboardRefused: true },
    );
    await started(h);
    await h.page.evaluate(async () => {
      const { logActivity } = await import("./activity.js");
      for (let i = 0; i < 120; i++) logActivity(`entry ${i} `.padEnd(60, "."));
    });
    await h.page.click("#diagnostics");
    await h.page.waitForFunction(() => document.querySelector("#toasts > :last-child")?.textContent.startsWith("Diagnostics copied"));
    const copied = permitted ? await h.page.evaluate(() => navigator.clipboard.readText()) : shellClipboard;
    assert.equal(h.count("write_clipboard"), permitted ? 0 : 1);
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
    await h.close();
  }
});
