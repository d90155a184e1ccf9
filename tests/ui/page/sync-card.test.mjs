// The Sync card: its states, the sync events, Sync now, sign-in and sign-out.
import assert from "node:assert/strict";
import { after, afterEach, before, describe, it } from "node:test";
import { pagesForEachTest, startTime, status } from "../support/page.mjs";

const start = pagesForEachTest({ before, after, afterEach });

const minutesAgo = (n) => new Date(startTime.getTime() - n * 60000).toISOString();
const signedOut = { value: { paired: false, user: null } };
const lastSync = (lastSync) => ({ get_status: { value: status({}, { lastSync }) } });
const unreachable = "Couldn't reach guild.zestwick.app. Check your connection; the app will try again on its own.";

async function card(page) {
  return {
    state: await page.page.getAttribute("#sync-card", "data-state"),
    pill: await page.text("#sync-pill-text"),
    when: await page.text("#sync-when"),
    message: await page.page.textContent("#sync-status"),
    chips: await page.texts("#sync-chips .chip"),
  };
}

describe("card states", () => {
  const rows = [
    { name: "starting while the start-up runs", answers: { pair_status: { hold: true } }, waitReady: false,
      state: "starting", pill: "Starting", when: "Checking…", message: "" },
    { name: "signed out", answers: { pair_status: signedOut },
      state: "signed-out", pill: "Signed out", when: "Sign in to start syncing",
      message: "The Companion uploads what the addon captures to guild.zestwick.app and brings raid assignments back into the game." },
    { name: "paused", answers: { get_status: { value: status({}, { paused: true }) } },
      state: "paused", pill: "Paused", when: "Not synced yet", message: "Auto-sync is paused from the tray menu. Sync now still works." },
    { name: "failed with advice", answers: lastSync({ ok: false, error: "sync request failed (502)", at: minutesAgo(5) }),
      state: "failed", pill: "Failed", when: "Last attempt 5 minutes ago",
      message: "guild.zestwick.app had a problem (502). The app will try again on its own." },
    { name: "failed without an error", answers: lastSync({ ok: false, at: minutesAgo(1) }),
      state: "failed", pill: "Failed", when: "Last attempt 1 minute ago", message: "Unknown error" },
    { name: "synced", answers: lastSync({ ok: true, message: "Uploaded. /reload to see assignments.", at: minutesAgo(120), characters: [{}, {}] }),
      state: "ok", pill: "Synced", when: "Last synced 2 hours ago", message: "Uploaded. /reload to see assignments.",
      chips: ["2 characters uploaded", "/reload to apply"] },
    { name: "synced without a message", answers: lastSync({ ok: true, at: minutesAgo(0), characters: [{}] }),
      state: "ok", pill: "Synced", when: "Last synced just now", message: "Synced.", chips: ["1 character uploaded"] },
    { name: "synced with no characters", answers: lastSync({ ok: true, message: "Nothing new.", at: minutesAgo(3), characters: [] }),
      state: "ok", pill: "Synced", when: "Last synced 3 minutes ago", message: "Nothing new.", chips: [] },
    { name: "a result with ok missing is idle", answers: lastSync({ at: minutesAgo(10) }),
      state: "idle", pill: "Not synced", when: "Last attempt 10 minutes ago",
      message: "The app syncs on its own when you /reload, log out or quit the game. Or press Sync now." },
    { name: "a stored result without a time is not shown", answers: lastSync({ ok: true, message: "old" }),
      state: "idle", pill: "Not synced", when: "Not synced yet",
      message: "The app syncs on its own when you /reload, log out or quit the game. Or press Sync now." },
    { name: "auto-sync off", answers: { get_status: { value: status({}, { autoSync: false }) } },
      state: "idle", pill: "Not synced", when: "Not synced yet",
      message: "The app syncs on its own when you /reload, log out or quit the game. Or press Sync now.", chips: ["Auto-sync off"] },
  ];
  for (const row of rows) {
    it(row.name, async () => {
      const page = await start({ answers: row.answers });
      if (row.waitReady !== false) await page.ready();
      else await page.settled();
      const got = await card(page);
      assert.deepEqual(got, {
        state: row.state, pill: row.pill, when: row.when, message: row.message, chips: row.chips ?? [],
      });
      assert.equal(await page.page.getAttribute("#sync-pill", "data-state"), row.state);
      assert.equal(await page.page.isHidden("#resume"), row.state !== "paused");
    });
  }

  it("puts the full date and time on the when-line", async () => {
    const page = await start({ answers: lastSync({ ok: true, at: minutesAgo(5) }) });
    await page.ready();
    const [title, expected] = await page.page.evaluate((at) => {
      const d = new Date(at);
      return [document.getElementById("sync-when").title, d.toLocaleString(undefined, { dateStyle: "full", timeStyle: "medium" })];
    }, minutesAgo(5));
    assert.equal(title, expected);
  });

  it("keeps Sync now disabled until start-up ends, then enables it", async () => {
    const page = await start({ answers: { update_addons: { hold: true } } });
    await page.waitForOpenCall("update_addons");
    assert.equal(await page.page.isDisabled("#sync"), true);
    assert.equal((await card(page)).state, "starting");
    await page.settle("update_addons", { value: ["Zestwick updated to 0.10.0 in _forever_"] });
    await page.ready();
    assert.equal(await page.page.isDisabled("#sync"), false);
    assert.ok((await page.log()).includes("addon: Zestwick updated to 0.10.0 in _forever_"));
  });

  it("renders again every 30 seconds so the time stays fresh", async () => {
    const page = await start({ answers: lastSync({ ok: true, at: new Date(startTime.getTime() - 20000).toISOString() }) });
    await page.ready();
    assert.equal(await page.text("#sync-when"), "Last synced just now");
    await page.advance(30000);
    assert.equal(await page.text("#sync-when"), "Last synced 1 minute ago");
  });
});

describe("sync events", () => {
  it("follows a sync the scheduler started, logging its success without a toast", async () => {
    const page = await start();
    await page.ready();
    await page.emit("sync-started", null);
    assert.equal((await card(page)).pill, "Syncing");
    assert.equal(await page.text("#sync"), "Syncing…");
    assert.equal(await page.page.isDisabled("#sync"), true);
    await page.emit("sync-state", { ok: true, message: "Uploaded 1 character.", at: startTime.toISOString(), characters: [{}] });
    await page.settled();
    assert.equal((await card(page)).pill, "Synced");
    assert.equal((await page.log())[0], "auto-sync: Uploaded 1 character.");
    assert.deepEqual(await page.toasts(), []);
    assert.equal(await page.text("#sync"), "Synced");
    await page.advance(1400);
    assert.equal(await page.text("#sync"), "Sync now");
    assert.equal(await page.page.isDisabled("#sync"), false);
    // Clients, characters and status are read again after every sync.
    const names = await page.callNames();
    assert.deepEqual(names.slice(-3), ["detect_installs", "read_profiles", "get_status"]);
  });

  it("toasts an automatic failure once while it repeats, and again when it changes", async () => {
    const page = await start();
    await page.ready();
    const failures = ["sync request failed: timed out", "sync request failed: timed out", "sync request failed: timed out", "not paired"];
    for (const error of failures) {
      await page.emit("sync-started", null);
      await page.emit("sync-state", { ok: false, error, at: startTime.toISOString() });
      await page.settled();
    }
    assert.deepEqual(await page.toasts(), ["Sync failed. " + unreachable, "Sync failed. Sign in with Discord to start syncing."]);
    const log = await page.log();
    assert.equal(log.filter((line) => line === "auto-sync failed: sync request failed: timed out").length, 3);
    assert.equal(log[0], "auto-sync failed: not paired");
    assert.equal(await page.page.getAttribute("#sync-pill", "data-state"), "failed");
  });

  it("after a success the same automatic failure toasts again", async () => {
    const page = await start();
    await page.ready();
    for (const result of [{ ok: false, error: "timed out" }, { ok: true, message: "ok" }, { ok: false, error: "timed out" }]) {
      await page.emit("sync-state", result);
      await page.settled();
    }
    assert.equal((await page.toasts()).filter((t) => t.startsWith("Sync failed.")).length, 2);
  });

  it("Sync now while a sync runs explains it and reports that sync as the player's", async () => {
    const page = await start({ answers: { sync_now: { error: "a sync is already running" } } });
    await page.ready();
    await page.click("#sync");
    await page.settled();
    assert.deepEqual(await page.toasts(), ["A sync is already running. Its result will show here."]);
    assert.equal(await page.text("#sync"), "Sync now");
    await page.emit("sync-state", { ok: true, message: "Uploaded.", at: startTime.toISOString() });
    await page.settled();
    assert.equal((await page.log())[0], "sync: Uploaded.");
    assert.deepEqual((await page.toasts()).slice(-1), ["Uploaded."]);
    assert.ok(await page.page.locator("#logo.squeeze").count());
  });

  it("Sync now shows its own progress, the result once, and Synced on the button", async () => {
    const page = await start({ answers: { sync_now: { hold: true } } });
    await page.ready();
    await page.click("#sync");
    await page.waitForOpenCall("sync_now");
    assert.equal(await page.text("#sync"), "Syncing…");
    assert.equal(await page.page.isDisabled("#refresh"), true, "busy keeps Rescan from starting");
    await page.emit("sync-started", null);
    await page.emit("sync-state", { ok: false, error: "sync request failed (503)", at: startTime.toISOString() });
    await page.settle("sync_now", { error: "sync request failed (503)" });
    await page.settled();
    assert.deepEqual(await page.toasts(), ["Sync failed. guild.zestwick.app had a problem (503). The app will try again on its own."]);
    assert.equal((await page.log())[0], "sync failed: sync request failed (503)");
    assert.equal(await page.text("#sync"), "Sync now");
    assert.equal(await page.page.isDisabled("#refresh"), false);
  });

  it("a successful Sync now shows Synced for a moment", async () => {
    const page = await start({ answers: { sync_now: { hold: true } } });
    await page.ready();
    await page.click("#sync");
    await page.emit("sync-started", null);
    await page.emit("sync-state", { ok: true, message: "Done. /reload to apply.", at: startTime.toISOString(), characters: [{}, {}, {}] });
    await page.settle("sync_now", { value: { ok: true } });
    await page.settled();
    assert.equal(await page.text("#sync"), "Synced");
    assert.deepEqual((await card(page)).chips, ["3 characters uploaded", "/reload to apply"]);
    await page.advance(1400);
    assert.equal(await page.text("#sync"), "Sync now");
    assert.deepEqual(await page.toasts(), ["Done. /reload to apply."]);
  });
});

describe("account", () => {
  it("signing in logs, toasts, shows the account and runs the first sync", async () => {
    const page = await start({ answers: { pair_status: [signedOut, { value: { paired: true, user: { id: "987", member: false, officer: true }, pairedAt: "2026-12-14T11:00:00+00:00" } }] } });
    await page.ready();
    assert.equal(await page.page.isVisible("#pair"), true);
    assert.equal(await page.page.isHidden("#sync"), true);
    assert.equal(await page.text("#identity-detail"), "Uses your Discord account, the same as the website.");
    await page.click("#pair");
    await page.settled();
    const log = await page.log();
    assert.ok(log.includes("opening your browser for Discord sign-in…"));
    assert.ok(log.includes("signed in (Discord ID 1234)"));
    assert.ok((await page.toasts()).includes("Signed in. Running the first sync now."));
    assert.equal(await page.text("#identity"), "Signed in with Discord");
    assert.equal(await page.page.getAttribute("#identity", "title"), "Discord ID 987");
    assert.deepEqual(await page.texts("#roles .chip"), ["Officer"]);
    assert.equal(await page.page.isHidden("#pair"), true);
    await page.advance(1400);
    await page.settled();
    assert.equal((await page.calls("sync_now")).length, 1);
  });

  it("a failed sign-in logs and toasts the error and runs no sync", async () => {
    const page = await start({ answers: { pair_status: signedOut, pair: { error: "sign-in timed out" } } });
    await page.ready();
    await page.click("#pair");
    await page.settled();
    assert.ok((await page.log()).includes("sign-in failed: sign-in timed out"));
    assert.deepEqual(await page.toasts(), ["Sign-in failed: sign-in timed out"]);
    assert.equal(await page.text("#pair"), "Sign in with Discord");
    assert.equal(await page.page.isDisabled("#pair"), false);
    await page.advance(2000);
    assert.equal((await page.calls("sync_now")).length, 0);
  });

  it("a browser that does not open hands over the sign-in link, and the wait goes on", async () => {
    const url = "https://guild.zestwick.app/api/auth/companion/start?state=s&code_challenge=c";
    const page = await start({
      answers: { pair_status: [signedOut, { value: { paired: true, user: { id: "987", member: true, officer: false } } }], pair: { hold: true }, write_clipboard: { value: null } },
      clipboard: "refused",
    });
    await page.ready();
    assert.equal(await page.page.isHidden("#sign-in-link"), true);
    await page.click("#pair");
    await page.settled();
    await page.emit("sign-in-url", { url });
    await page.emit("sign-in-url", { reason: "could not open the browser: xdg-open exited with status 3", url });
    await page.settled();
    assert.equal(await page.page.isVisible("#sign-in-link"), true);
    assert.equal(await page.page.inputValue("#sign-in-url"), url);
    assert.match(await page.text("#sign-in-link-reason"), /xdg-open exited with status 3/);
    assert.ok((await page.toasts()).some((t) => t.startsWith("Your browser did not open.")));
    assert.equal(await page.text("#pair"), "Waiting for your browser…", "still waiting for the sign-in");
    await page.click("#copy-sign-in-url");
    await page.settled();
    assert.deepEqual((await page.calls("write_clipboard")).map((c) => c.args.text), [url]);
    await page.settle("pair", { value: { user: { id: "987" } } });
    await page.settled();
    assert.equal(await page.page.isHidden("#sign-in-link"), true, "the link goes once signed in");
    assert.equal(await page.text("#identity"), "Signed in with Discord");
  });

  it("while the sign-in waits its link shows under the button, the page stays usable and Cancel ends the wait", async () => {
    const url = "https://guild.zestwick.app/api/auth/companion/start?state=s&code_challenge=c";
    const page = await start({ answers: { pair_status: signedOut, pair: { hold: true }, cancel_pair: { value: null } } });
    await page.ready();
    await page.click("#pair");
    await page.settled();
    await page.emit("sign-in-url", { url });
    await page.settled();
    assert.equal(await page.page.isVisible("#sign-in-link"), true, "shown although the browser started");
    assert.equal(await page.page.inputValue("#sign-in-url"), url);
    assert.match(await page.text("#sign-in-link-reason"), /^Continue in your browser\. If it did not open/);
    assert.deepEqual(await page.toasts(), [], "a started browser is no failure");
    const pairBox = await page.page.locator("#pair").boundingBox();
    const linkBox = await page.page.locator("#sign-in-link").boundingBox();
    assert.ok(linkBox.y >= pairBox.y + pairBox.height, "the link is under the waiting button");
    // Only the sign-in button waits.
    assert.equal(await page.page.isDisabled("#refresh"), false);
    const scansBefore = (await page.calls("detect_installs")).length;
    await page.click("#refresh");
    await page.settled();
    assert.equal((await page.calls("detect_installs")).length, scansBefore + 1);
    assert.equal(await page.page.isDisabled("#pair"), true, "another action ending does not free the waiting button");
    await page.click("#cancel-sign-in");
    await page.settled();
    assert.equal((await page.calls("cancel_pair")).length, 1);
    await page.settle("pair", { error: "sign-in cancelled" });
    await page.settled();
    assert.ok((await page.log()).includes("sign-in cancelled"));
    assert.deepEqual(await page.toasts(), ["Sign-in cancelled."]);
    assert.equal(await page.page.isHidden("#sign-in-link"), true);
    assert.equal(await page.page.isDisabled("#pair"), false);
    await page.advance(2000);
    assert.equal((await page.calls("sync_now")).length, 0);
  });

  it("an unreachable or locked keyring is named while signed out, with what to do", async () => {
    const cases = [
      ["credential store unavailable: The name org.freedesktop.secrets was not provided",
        /^credential store unavailable: The name org\.freedesktop\.secrets was not provided\. Start your desktop's keyring/],
      ["credential store locked: Cannot create an item in a locked collection",
        /^credential store locked: Cannot create an item in a locked collection\. Unlock your keyring when your desktop asks/],
    ];
    for (const [credentialStoreError, shown] of cases) {
      const page = await start({ answers: { pair_status: { value: { paired: false, user: null, credentialStoreError } } } });
      await page.ready();
      assert.match(await page.text("#identity-detail"), shown);
    }
  });

  it("shows the guild roles the account has", async () => {
    const rows = [
      [{ member: true, officer: true }, ["Officer", "Member"]],
      [{ member: false, officer: false }, ["Not in the guild"]],
    ];
    for (const [roles, chips] of rows) {
      const page = await start({ answers: { pair_status: { value: { paired: true, user: { id: "5", ...roles } } } } });
      await page.ready();
      assert.deepEqual(await page.texts("#roles .chip"), chips);
      assert.equal(await page.text("#identity-detail"), "", "no pairedAt, no date");
    }
  });

  it("signing out tells the player and shows the sign-in button again", async () => {
    const page = await start({ answers: { pair_status: [{ value: { paired: true, user: { id: "1", member: true, officer: false } } }, signedOut] } });
    await page.ready();
    await page.click("#logout");
    await page.settled();
    assert.deepEqual(await page.toasts(), ["Signed out. This device can no longer sync until you sign in again."]);
    assert.ok((await page.log()).includes("signed out; this device was revoked on the site"));
    assert.equal(await page.page.isVisible("#pair"), true);
    assert.equal((await card(page)).state, "signed-out");
  });

  it("Resume auto-sync clears the pause", async () => {
    const page = await start({ answers: { get_status: { value: status({}, { paused: true }) } } });
    await page.ready();
    await page.click("#resume");
    await page.settled();
    assert.deepEqual((await page.calls("set_prefs")).map((c) => c.args), [{ fields: { paused: false } }]);
    assert.equal((await card(page)).state, "idle");
    assert.deepEqual(await page.toasts(), ["Auto-sync resumed."]);
  });
});
