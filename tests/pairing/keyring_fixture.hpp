#pragma once
// Tests that use the one credential entry of the Secret Service. They run only
// inside scripts/session, whose private GNOME Keyring they may overwrite; a
// developer's own keyring is never touched.
#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "sync/auth/credentials.hpp"

namespace zwtest {

inline bool in_private_session() { return zw::env_text("ZW_PRIVATE_SESSION") == "1"; }

class KeyringTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!in_private_session()) GTEST_SKIP() << "runs only in the private keyring of scripts/session";
    zw::delete_tokens();
  }
  void TearDown() override {
    if (in_private_session()) zw::delete_tokens();
  }
};

}  // namespace zwtest
