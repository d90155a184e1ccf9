// The update component's commands as the page's channel runs them: the offer
// as the page reads it, and the progress events in order.
#include <gtest/gtest.h>

#include <mutex>

#include "app/updater_commands.hpp"
#include "app/updater.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"

namespace fs = std::filesystem;

namespace {

class RecordedEvents final : public zw::EventSink {
 public:
  void emit(std::string_view name, const zw::Json& payload) override {
    std::lock_guard lock(mutex_);
    events.push_back({std::string(name), payload});
  }
  std::vector<std::pair<std::string, zw::Json>> events;

 private:
  std::mutex mutex_;
};

TEST(UpdaterCommands, CheckThenInstallReportsStartedProgressFinished) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "release", std::string(300 * 1024, 'n'));
  zwtest::GuildDevServer service({"--release-file", (dir / "release").string(), "--release-version", "0.19.0"});
  fs::create_directories(dir / "bin");
  // The installed program starts as three bytes, so the last comparison with the release file
  // holds only if the install replaced it.
  zwtest::write_file(dir / "bin" / "zestwick-companion", "old");

  zw::UpdaterConfig config;
  config.manifest_url = service.url() + "/companion/latest.json";
  config.public_key = service.control("GET", "release")["publicKey"];
  config.target = std::string(zw::kUpdateTargetLinux);
  config.current_version = "0.18.2";
  config.executable = dir / "bin" / "zestwick-companion";
  config.package_db = dir / "no-packages";
  auto updater = zw::make_updater(config);
  RecordedEvents events;

  EXPECT_EQ(zw::updater_command_kind("update_check"), zw::CommandKind::background);
  EXPECT_EQ(zw::updater_command_kind("update_install"), zw::CommandKind::background);
  EXPECT_EQ(zw::updater_command_kind("app_restart"), zw::CommandKind::immediate);
  // A command that isn't the updater's has no kind at all, which a caller can tell apart from both
  // kinds above.
  EXPECT_EQ(zw::updater_command_kind("sync_now"), std::nullopt);

  auto offer = zw::run_updater_command(*updater, events, "update_check");
  ASSERT_TRUE(offer) << offer.error();
  EXPECT_EQ((*offer)["version"], "0.19.0");
  EXPECT_EQ((*offer)["currentVersion"], "0.18.2");
  EXPECT_EQ((*offer)["rawJson"]["version"], "0.19.0");

  auto installed = zw::run_updater_command(*updater, events, "update_install");
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_TRUE(installed->is_null());
  // Started, one Progress and Finished are the least a download can give; how many chunks it comes
  // in is left open.
  ASSERT_GE(events.events.size(), 3u);
  std::uint64_t received = 0;
  for (std::size_t i = 0; i < events.events.size(); ++i) {
    const auto& [name, payload] = events.events[i];
    EXPECT_EQ(name, "update-progress");
    const std::string kind = payload["event"];
    if (i == 0) {
      EXPECT_EQ(kind, "Started");
      EXPECT_EQ(payload["data"]["contentLength"], 300 * 1024);
    } else if (i + 1 == events.events.size()) {
      // The whole payload is compared, so a Finished event that carried a data field would fail
      // here.
      EXPECT_EQ(payload, (zw::Json{{"event", "Finished"}}));
    } else {
      EXPECT_EQ(kind, "Progress");
      // Chunk sizes may vary, but their sum must reach the announced 300 * 1024 = 307200 bytes.
      received += payload["data"]["chunkLength"].get<std::uint64_t>();
    }
  }
  EXPECT_EQ(received, 300u * 1024);
  EXPECT_EQ(zwtest::read_file(dir / "bin" / "zestwick-companion"), zwtest::read_file(dir / "release"));
}

}  // namespace
