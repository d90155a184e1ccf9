// A Secret Service whose collection is locked and whose unlock prompt gets no
// answer (its prompter has no display to show itself on): the program asks
// once, then says so instead of starting signed out without a word, and a
// sign-in stops before the browser. A bus and GNOME Keyring of the test's own,
// so the session's keyring stays unlocked for the other tests.
#include <gtest/gtest.h>

#include "common/json.hpp"
#include "pairing_support.hpp"
#include "support/helpers.hpp"

using zw::Json;

namespace {

// Starts the keyring (password "session"), stores an entry, locks the default
// collection, then runs zestwick-cli with the given arguments.
const char* const kScript = R"sh(set -eu
eval "$(printf 'session\n' | gnome-keyring-daemon --unlock --components=secrets)"
printf 'secret' | secret-tool store --label=probe service ZestwickCompanion account tokens
alias=$(gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
        --method org.freedesktop.Secret.Service.ReadAlias default)
collection=$(printf '%s' "$alias" | sed -E "s/.*'(\/[^']*)'.*/\1/")
gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
  --method org.freedesktop.Secret.Service.Lock "['$collection']" >/dev/null
set +e
"$@"
code=$?
[ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null
exit $code
)sh";

zwtest::ProcessResult run_locked(const zwtest::TempDir& dir, const std::string& command) {
  return zwtest::run_process({"dbus-run-session", "--", "bash", "-c", kScript, "locked", zwtest::cli_path(), command},
                             {{"HOME", dir.path().string()},
                              {"XDG_DATA_HOME", (dir / "data").string()},
                              {"XDG_RUNTIME_DIR", dir.path().string()},
                              {"APPDATA", (dir / "appdata").string()},
                              {"DISPLAY", std::nullopt},
                              {"WAYLAND_DISPLAY", std::nullopt},
                              {"BROWSER", "false"},
                              {"ZESTWICK_BASE_URL", zwtest::closed_base_url()}});
}

}  // namespace

TEST(CredentialStoreLocked, StartSaysSoAndSignInStopsBeforeTheBrowser) {
  zwtest::TempDir dir;
  auto status = run_locked(dir, "pair_status");
  ASSERT_EQ(status.exit_code, 0) << status.err;
  auto answer = zw::parse_json(status.out);
  ASSERT_TRUE(answer) << status.out;
  EXPECT_EQ((*answer)["paired"], false);
  ASSERT_TRUE((*answer)["credentialStoreError"].is_string()) << status.out;
  EXPECT_TRUE((*answer)["credentialStoreError"].get<std::string>().starts_with("credential store locked: ")) << status.out;

  auto pair = run_locked(dir, "pair");
  EXPECT_EQ(pair.exit_code, 1);
  // Standard error also carries the bus's own lines about the prompter.
  EXPECT_NE(("\n" + pair.err).find("\ncredential store locked: "), std::string::npos) << pair.err;
}
