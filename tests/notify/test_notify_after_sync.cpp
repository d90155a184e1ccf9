// Desktop notifications after sync runs against the guild stand-in, delivered
// over a private session bus to the notification service stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <optional>

#include "app/desktop_notice_sender.hpp"
#include "app/sync_notifier.hpp"
#include "common/build_config.hpp"
#include "notify/session_bus.hpp"
#include "sync/sync_run_fixture.hpp"

using zw::Json;
using zw::SyncTrigger;
using zwtest::first_login;
namespace fs = std::filesystem;

namespace {

const std::string kFive = "5 new assignment updates \u2014 /reload in game to see them";
const std::string kOne = "1 new assignment update \u2014 /reload in game to see it";

// Each test has a bus of its own: the bus member is built with the fixture, before SetUp runs, and
// has by then pointed DBUS_SESSION_BUS_ADDRESS at itself. The notification service is left out of
// SetUp so that a test can also run on a bus where nobody owns the name.
class NotifyAfterSync : public zwtest::SyncRun {
 protected:
  // The sender must exist before the notifier built on it, and ctx only gets a pointer into the
  // optional, so the notifier has to stay engaged while syncs run. A bus that printed no address
  // ends the test before a sender is made.
  void SetUp() override {
    SyncRun::SetUp();
    ASSERT_FALSE(bus.address().empty());
    sender = zw::desktop_notice_sender();
    ASSERT_TRUE(sender);
    notifier.emplace(*sender);
    ctx.notifier = &*notifier;
    client = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
    sign_in();
  }

  void start_service() {
    service.emplace(dir / "notifications.jsonl", std::vector<std::string>{"--answer-delay-ms", "150"});
    ASSERT_TRUE(service->ready());
  }

  // Cuts each line after its first space, so "T notified: x" becomes "notified: x". A line without
  // a space stays whole, because npos + 1 wraps to 0. A log that doesn't exist yet gives an empty
  // list.
  std::vector<std::string> log_lines() const {
    std::vector<std::string> out;
    const fs::path log = dir / "appdata/ZestwickCompanion/companion.log";
    if (!fs::exists(log)) return out;
    std::istringstream in(zwtest::read_file(log));
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(' ') + 1));
    return out;
  }

  // Declared before the other members and so destroyed after them: the service process, the
  // notifier and the sender are gone before the bus daemon ends.
  zwtest::PrivateSessionBus bus;
  std::unique_ptr<zw::NoticeSender> sender;
  std::optional<zw::SyncNotifier> notifier;
  std::optional<zwtest::NotificationStandin> service;
  fs::path client;
};

}  // namespace

TEST_F(NotifyAfterSync, NewItemsOnceThenOnlyAChangedOne) {
  start_service();
  auto first = zw::run_sync(ctx, SyncTrigger::scheduler);
  ASSERT_TRUE(first) << first.error();
  auto calls = service->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["title"], "Zestwick Companion");
  EXPECT_EQ(calls[0]["body"], kFive);
  EXPECT_EQ(calls[0]["app"], "Zestwick Companion");
  EXPECT_EQ(calls[0]["icon"], "zestwick-companion");
  EXPECT_EQ(calls[0]["hints"]["desktop-entry"], "com.zestwick.companion");

  // The same items again, from the scheduler and from the tray: nothing new.
  ASSERT_TRUE(zw::run_sync(ctx, SyncTrigger::scheduler));
  ASSERT_TRUE(zw::run_sync(ctx, SyncTrigger::tray));
  EXPECT_EQ(service->bodies(), std::vector<std::string>{kFive});

  // The raid leader changes one assignment.
  auto listed = zwtest::http_call("GET", server.url() + "/api/companion/assignments", "",
                                  {"Authorization: Bearer " + state.tokens()->access_token});
  ASSERT_EQ(listed.status, 200);
  Json items = Json::parse(listed.body)["items"];
  ASSERT_EQ(items.size(), 5u);
  // One of five items now differs, so the notice must use the singular text. The record is only
  // appended to, which is why the expected list still begins with the first notice.
  items[2]["payload"]["changedBy"] = "raid leader";
  set_items("assignments", items);
  ASSERT_TRUE(zw::run_sync(ctx, SyncTrigger::scheduler));
  EXPECT_EQ(service->bodies(), (std::vector<std::string>{kFive, kOne}));
  const auto lines = log_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "notified: " + kOne), 1);
}

TEST_F(NotifyAfterSync, SwitchOffSendsNothing) {
  start_service();
  // The service is already running, so an empty record means that nothing was sent, not that
  // nobody was there to receive it.
  ASSERT_TRUE(zw::set_prefs(Json{{"notify", false}}));
  ASSERT_TRUE(zw::run_sync(ctx, SyncTrigger::scheduler));
  EXPECT_TRUE(service->calls().empty());
}

TEST_F(NotifyAfterSync, TheShownWindowsOwnSyncIsNotAnnounced) {
  start_service();
  // This notifier replaces the fixture's in ctx, and its callback reports the window as shown
  // every time. The scheduler run that follows finds the same items and must stay quiet too.
  zw::SyncNotifier shown_window(*sender, [] { return true; });
  ctx.notifier = &shown_window;
  ASSERT_TRUE(zw::run_sync(ctx, SyncTrigger::window));
  ASSERT_TRUE(zw::run_sync(ctx, SyncTrigger::scheduler));
  EXPECT_TRUE(service->calls().empty());
}

TEST_F(NotifyAfterSync, ThreeEqualAutoSyncFailuresNotifyOnce) {
  start_service();
  inject("/api/companion/sync", 500, "{\"error\":\"database down\"}", 4);
  // All four runs fail the same way, yet one notice is expected; the check doesn't fix which run
  // sends it.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(zw::run_sync(ctx, SyncTrigger::scheduler));
  EXPECT_EQ(service->bodies(), std::vector<std::string>{std::string(zw::build::kSiteHost) +
                                                        " had a problem (500). The app will try again on its own."});
}

TEST_F(NotifyAfterSync, AnExpiredSignInIsTold) {
  start_service();
  zw::Tokens expiring = *state.tokens();
  // An expiry of now leaves the access token with no time left, so the sync depends on the
  // refresh, which is refused with 401. Two failed runs must still give a single notice.
  expiring.access_expires_at = zw::format_rfc3339(zw::now_utc());
  state.set_tokens(expiring);
  inject("/api/auth/companion/refresh", 401, "{\"error\":\"invalid_grant\"}", 2);
  EXPECT_FALSE(zw::run_sync(ctx, SyncTrigger::scheduler));
  EXPECT_FALSE(zw::run_sync(ctx, SyncTrigger::scheduler));
  EXPECT_EQ(service->bodies(), std::vector<std::string>{"Sign in again to keep syncing"});
}

TEST_F(NotifyAfterSync, WithoutAServiceItLogsAndSyncsOn) {
  auto r = zw::run_sync(ctx, SyncTrigger::scheduler);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["wroteInbox"], true);
  EXPECT_EQ(prefs()["lastSync"]["ok"], true);
  auto lines = log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("notification not shown: notification service: ")) << lines[0];
  EXPECT_NE(lines[0].find("org.freedesktop.Notifications"), std::string::npos) << lines[0];

  // Once a service is there, the items that were never shown are announced.
  start_service();
  // The earlier run wrote the inbox but couldn't show its notice. Expecting all five here proves
  // that a failed delivery doesn't mark items as announced.
  ASSERT_TRUE(zw::run_sync(ctx, SyncTrigger::scheduler));
  EXPECT_EQ(service->bodies(), std::vector<std::string>{kFive});
}
