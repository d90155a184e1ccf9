// The updater against the guild stand-in: a real loopback server offering a
// release signed by a key it made at start, and a real program file in a temp
// folder to replace.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/updater.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOldProgram = "#!/bin/sh\necho old build\n";

// googletest builds a new fixture for each test, so offers and failures set in one test do not
// reach the next. The members are initialised before SetUp runs, which means the service is
// already up when the old program is put in place.
class UpdaterAgainstTheService : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "dpkg");
    zwtest::write_file(program, kOldProgram);
    ::chmod(program.c_str(), 0751);
  }

  // Each call returns a new updater that knows of no earlier check. A test that installs must keep
  // one object and call check and install on it in that order.
  std::unique_ptr<zw::Updater> updater() {
    zw::UpdaterConfig config;
    config.manifest_url = service.url() + "/companion/latest.json";
    // The key pair is new at every start of the service, so the public half has to be asked for.
    config.public_key = service.control("GET", "release")["publicKey"];
    config.target = std::string(zw::kUpdateTargetLinux);
    config.current_version = "0.18.2";
    config.executable = program;
    // Points the package lookup at an empty folder, so packages installed on the test machine
    // cannot change the result.
    config.package_db = dir / "dpkg";
    return zw::make_updater(config);
  }

  void offer(const nlohmann::json& release) { service.control("POST", "release", release); }

  // The program folder holds the old program and nothing else.
  void expect_untouched() {
    EXPECT_EQ(zwtest::read_file(program), kOldProgram);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "bin")) names.push_back(entry.path().filename());
    // Comparing the full listing also catches a partial download left beside the program.
    EXPECT_EQ(names, std::vector<std::string>{"zestwick-companion"});
  }

  zwtest::TempDir dir;
  // Declaration order matters from here on: the paths need dir, and the service needs the finished
  // release file. The value of release_written is of no interest; its comma expression makes the
  // write part of member initialisation, since SetUp would come too late.
  fs::path release_file = dir / "release-build";
  // Written before the service starts, which reads it once.
  bool release_written = (zwtest::write_file(release_file, "#!/bin/sh\necho new build 0.19.0\n"), true);
  fs::path program = dir / "bin" / "zestwick-companion";
  zwtest::GuildDevServer service{{"--release-file", release_file.string(), "--release-version", "0.19.0",
                                  "--release-notes", "Faster sync."}};
};

struct Recorded {
  std::vector<std::string> kinds;
  std::optional<std::uint64_t> content_length;
  std::uint64_t received = 0;
  // The callback holds a pointer to this object, which must therefore stay in place until install
  // returns.
  std::function<void(const zw::UpdateProgress&)> sink() {
    return [this](const zw::UpdateProgress& p) {
      auto json = zw::update_progress_json(p);
      kinds.push_back(json["event"]);
      // Stays empty both when no start is reported and when the start carries no length, so tests
      // check the first event's kind as well.
      if (p.kind == zw::UpdateProgress::Kind::started) content_length = p.content_length;
      // Adds up over every event, so the total matches the file size only if the start and finish
      // events carry a chunk length of 0.
      received += p.chunk_length;
    };
  }
};

TEST_F(UpdaterAgainstTheService, TheSameVersionIsNoUpdate) {
  offer({{"version", "0.18.2"}});
  auto found = updater()->check();
  ASSERT_TRUE(found) << found.error();
  // The outer result says whether the check worked, the inner optional whether there is an update.
  // Here the check succeeds and finds none.
  EXPECT_FALSE(*found);
}

TEST_F(UpdaterAgainstTheService, InstallsASignedNewerReleaseInPlaceKeepingThePermissions) {
  auto u = updater();
  auto found = u->check();
  ASSERT_TRUE(found && *found) << (found ? "no update" : found.error());
  EXPECT_EQ((*found)->version, "0.19.0");
  EXPECT_EQ((*found)->current_version, "0.18.2");
  EXPECT_EQ((*found)->body, "Faster sync.");
  EXPECT_FALSE((*found)->package_managed);

  Recorded progress;
  auto installed = u->install(progress.sink());
  ASSERT_TRUE(installed) << installed.error();
  const std::string release = zwtest::read_file(release_file);
  EXPECT_EQ(zwtest::read_file(program), release);
  struct stat st{};
  ASSERT_EQ(::stat(program.c_str(), &st), 0);
  // The mask drops the file type and keeps the permission bits; 0751 is the mode SetUp gave the
  // old program, not one the download brings.
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  // Start, at least one chunk, and finish.
  ASSERT_GE(progress.kinds.size(), 3u);
  EXPECT_EQ(progress.kinds.front(), "Started");
  EXPECT_EQ(progress.kinds.back(), "Finished");
  EXPECT_EQ(progress.content_length, release.size());
  EXPECT_EQ(progress.received, release.size());
  // Nothing is left beside the program.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "bin"), fs::directory_iterator()), 1);
}

TEST_F(UpdaterAgainstTheService, ASignatureOverTheWholeFileIsAcceptedToo) {
  offer({{"prehashed", false}});
  auto u = updater();
  // The updater remembers the offer it found, and install then works from it. The null callback
  // shows that progress reporting is optional.
  ASSERT_TRUE(u->check());
  auto installed = u->install(nullptr);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(zwtest::read_file(program), zwtest::read_file(release_file));
}

TEST_F(UpdaterAgainstTheService, ADownloadWithoutALengthStartsWithoutOne) {
  offer({{"contentLength", false}});
  auto u = updater();
  ASSERT_TRUE(u->check());
  Recorded progress;
  auto installed = u->install(progress.sink());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(progress.kinds.front(), "Started");
  EXPECT_EQ(progress.content_length, std::nullopt);
  // Without an announced length the chunks must still add up to the whole file.
  EXPECT_EQ(progress.received, zwtest::read_file(release_file).size());
}

TEST_F(UpdaterAgainstTheService, RefusedDownloadsInstallNothing) {
  struct Case {
    const char* what;
    nlohmann::json release;
    nlohmann::json failure;
    const char* error;
  };
  // Errors are compared as prefixes, so the cut-off row can leave open how the transport words its
  // failure. The server error is tied to the download path and leaves the manifest reachable.
  const Case cases[] = {
      {"signed with another key", {{"signWith", "other"}}, {},
       "signature check failed: the signature was made with another key"},
      {"cut off half-way", {{"truncate", true}}, {}, "download failed: "},
      {"server error", {}, {{"status", 500}, {"body", "boom"}, {"path", "/companion/download/"}},
       "download failed: 500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    // Puts back the fields that rows change, so each row starts from a good release and fails for
    // its own reason only.
    offer({{"signWith", "release"}, {"truncate", false}});
    offer(c.release.is_null() ? nlohmann::json::object() : c.release);
    // An empty {} in the table is a null JSON value and is sent as an empty object. It is posted
    // for every row, so the failure set by one row is not left standing for another.
    service.control("POST", "failure", c.failure.is_null() ? nlohmann::json::object() : c.failure);
    auto u = updater();
    // The check has to pass in every row, which places the fault in the download or its signature.
    ASSERT_TRUE(u->check()) << c.what;
    auto installed = u->install(nullptr);
    ASSERT_FALSE(installed) << c.what;
    EXPECT_TRUE(installed.error().starts_with(c.error)) << c.what << ": " << installed.error();
    expect_untouched();
  }
}

TEST_F(UpdaterAgainstTheService, FailedChecksSayWhy) {
  struct Case {
    const char* what;
    nlohmann::json release;
    nlohmann::json failure;
    const char* error;
  };
  const Case cases[] = {
      {"no entry for us", {{"platform", "windows-x86_64"}}, {}, "the release 0.19.0 has no download for linux-x86_64"},
      {"service error", {}, {{"status", 503}, {"path", "/companion/latest.json"}},
       "could not fetch the release manifest: 503 Service Unavailable"},
  };
  for (const Case& c : cases) {
    offer(c.release.is_null() ? nlohmann::json::object() : c.release);
    service.control("POST", "failure", c.failure.is_null() ? nlohmann::json::object() : c.failure);
    auto found = updater()->check();
    ASSERT_FALSE(found) << c.what;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that yields 0 on success.
    EXPECT_EQ(found.error().rfind(c.error, 0), 0u) << c.what << ": " << found.error();
  }
}

TEST_F(UpdaterAgainstTheService, InstallWithoutACheckFails) {
  // A fresh updater has no remembered offer, even though the service has a newer release ready.
  auto installed = updater()->install(nullptr);
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "no update to install: check for updates first");
  expect_untouched();
}

TEST_F(UpdaterAgainstTheService, AProgramOwnedByAPackageIsNeverReplaced) {
  // Mimics dpkg's file lists, one absolute path per line. The program's own path among them is
  // what marks it as owned by a package.
  zwtest::write_file(dir / "dpkg" / "zestwick-companion.list", "/.\n/usr\n" + program.string() + "\n");
  auto u = updater();
  auto found = u->check();
  ASSERT_TRUE(found && *found);
  // The check still reports the new version and only flags it; the refusal comes from install.
  EXPECT_TRUE((*found)->package_managed);
  EXPECT_TRUE(zw::update_offer_json(**found)["packageManaged"].get<bool>());
  auto installed = u->install(nullptr);
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("package manager"), std::string::npos) << installed.error();
  expect_untouched();
}

}  // namespace
