/*
 * Checks how zw::deployment follows its environment overrides: which base URLs it accepts, which
 * addresses it derives from them and when a replacement update key counts. Each EnvScope lives
 * only for its block, so one case's setting does not reach the next.
 */
#include <gtest/gtest.h>

#include "common/deployment.hpp"
#include "support/helpers.hpp"

TEST(Deployment, BaseUrlOverride) {
  struct Case {
    const char* url;
    bool accepted;
  } cases[] = {
      {"http://127.0.0.1:8080", true},   {"http://localhost:9", true},     {"http://[::1]:80/", true},
      {"https://guild.example", true},   {"http://guild.example", false},  {"http://127.0.0.1.evil.example", false},
      {"ftp://127.0.0.1", false},        {"127.0.0.1:80", false},
  };
  for (const auto& c : cases) {
    zwtest::EnvScope env("ZESTWICK_BASE_URL", c.url);
    auto d = zw::deployment();
    EXPECT_EQ(d.has_value(), c.accepted) << c.url;
  }
}

TEST(Deployment, PictureHostsAndManifestFollowTheOverride) {
  zwtest::EnvScope env("ZESTWICK_BASE_URL", "http://127.0.0.1:4567/");
  auto d = zw::deployment();
  ASSERT_TRUE(d);
  // The trailing slash is dropped, so joining the manifest path does not give a double slash.
  EXPECT_EQ(d->base_url, "http://127.0.0.1:4567");
  EXPECT_EQ(d->update_manifest_url, "http://127.0.0.1:4567/companion/latest.json");
  for (const auto& host : d->picture_hosts) EXPECT_EQ(host, "127.0.0.1:4567");
}

TEST(Deployment, OnlyALoopbackServiceMayBringItsOwnUpdateKey) {
  // Read before the test sets its overrides, as the value to expect where the replacement key is
  // ignored.
  const std::string build_key = zw::deployment()->update_public_key;
  struct Case {
    std::optional<std::string> base_url;
    bool replaced;
  } cases[] = {
      {"http://127.0.0.1:4567", true},
      {"https://guild.example", false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) {
    zwtest::EnvScope base("ZESTWICK_BASE_URL", c.base_url);
    zwtest::EnvScope key("ZESTWICK_UPDATE_PUBLIC_KEY", "RWTestKey");
    auto d = zw::deployment();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->update_public_key, c.replaced ? "RWTestKey" : build_key) << c.base_url.value_or("(build's)");
  }
}
