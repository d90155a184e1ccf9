// A new player's first hour, end to end with real processes: a scratch HOME and
// game prefix, a browser that cannot show the sign-in page, the address taken
// from zestwick-cli's output and opened by hand, then the stand-in and the
// program both restarted, and a sync that needs no second sign-in.
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

#include "common/json.hpp"
#include "keyring_fixture.hpp"
#include "pairing_support.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"
#include "sync/auth/credentials.hpp"

using zw::Json;
namespace fs = std::filesystem;

namespace {

// A browser command that finds nothing to open the page with, as xdg-open
// does on a desktop without a handler: a message and exit status 3.
fs::path failing_browser(const fs::path& folder) {
  fs::path script = folder / "browser";
  zwtest::write_file(script, "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

std::string port_of(const std::string& url) { return url.substr(url.rfind(':') + 1); }

}  // namespace

using FirstRun = zwtest::KeyringTest;

TEST_F(FirstRun, BrowserFailsTheAddressIsUsedAndTheSignInOutlivesRestarts) {
  zwtest::TempDir dir;
  const fs::path client = dir / "prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_";
  fs::create_directories(client / "Interface/AddOns");
  fs::copy(fs::path(ZW_SOURCE_DIR) / "tools/demo/_forever_", client, fs::copy_options::recursive);
  zwtest::write_file(client / "Wow.exe", "MZ");
  const std::string state_file = (dir / "devserver-state.json").string();
  const std::vector<std::string> server_flags = {"--state-file", state_file, "--auto-redirect", "--access-ttl", "60",
                                                 "--user-id", "4242"};

  auto guild = std::make_unique<zwtest::GuildDevServer>(server_flags);
  const std::string base_url = guild->url();
  const std::map<std::string, std::optional<std::string>> env = {
      {"HOME", (dir / "home").string()},   {"APPDATA", std::nullopt},
      {"XDG_CONFIG_HOME", std::nullopt},   {"WINEPREFIX", (dir / "prefix").string()},
      {"ZESTWICK_BASE_URL", base_url},     {"BROWSER", failing_browser(dir.path()).string()}};
  auto cli = [&](const std::vector<std::string>& args) {
    std::vector<std::string> argv{zwtest::cli_path()};
    argv.insert(argv.end(), args.begin(), args.end());
    return zwtest::run_process(argv, env);
  };

  auto installed = cli({"install_addon", zw::to_json_text(Json{{"installPath", client.string()}})});
  ASSERT_EQ(installed.exit_code, 0) << installed.err;

  // Sign-in: the browser fails, the address reaches the player, who opens it.
  zwtest::RunningProcess pair({zwtest::cli_path(), "pair"}, env);
  std::string event_line, url;
  // The address is printed once the browser starts, and again with the
  // reason when it fails.
  while (auto line = pair.next_error_line()) {
    if (line->starts_with("event sign-in-url {\"reason\"")) event_line = *line;
    if (!event_line.empty() && line->starts_with(base_url + "/api/auth/companion/start?")) {
      url = *line;
      break;
    }
  }
  ASSERT_FALSE(url.empty()) << "the sign-in address was not printed";
  auto notice = Json::parse(event_line.substr(std::string("event sign-in-url ").size()));
  EXPECT_EQ(notice["url"], url);
  EXPECT_EQ(notice["reason"], "could not open the browser: " + env.at("BROWSER").value() + " exited with status 3");
  auto opened = zwtest::run_process({zwtest::test_browser_path(), url});
  ASSERT_EQ(opened.exit_code, 0) << opened.err;
  auto paired = pair.wait();
  ASSERT_EQ(paired.exit_code, 0) << paired.err;
  EXPECT_EQ(paired.out, "{\"user\":{\"id\":\"4242\",\"member\":true,\"officer\":false}}\n");

  // Both restarted: the stand-in on the same address with its state file, the
  // program as a new process with the sign-in from the keyring.
  guild.reset();
  guild = std::make_unique<zwtest::GuildDevServer>([&] {
    auto flags = server_flags;
    flags.insert(flags.end(), {"--port", port_of(base_url)});
    return flags;
  }());
  ASSERT_EQ(guild->url(), base_url);
  auto status = cli({"pair_status"});
  ASSERT_EQ(status.exit_code, 0) << status.err;
  EXPECT_EQ(Json::parse(status.out)["paired"], true) << status.out;

  // The access token lives 60 s, so this sync first refreshes it with the
  // refresh token the restarted stand-in read back from its state file.
  auto synced = cli({"sync_now"});
  ASSERT_EQ(synced.exit_code, 0) << synced.err;
  EXPECT_TRUE(Json::parse(synced.out).contains("message")) << synced.out;
  const fs::path data_addon = client / "Interface/AddOns/ZestwickData";
  EXPECT_TRUE(fs::is_regular_file(data_addon / "ZestwickData.toc"));
  EXPECT_NE(zwtest::read_file(data_addon / "data.lua").find("receivedAt"), std::string::npos);
  EXPECT_EQ(guild->control("GET", "uploads")["4242"]["count"], 1);
  auto prefs = Json::parse(zwtest::read_file(dir / "home/.config/ZestwickCompanion/config.json"));
  EXPECT_TRUE(prefs.contains("lastUpload")) << prefs.dump();
  EXPECT_EQ(prefs["lastSync"]["ok"], true) << prefs.dump();
}
