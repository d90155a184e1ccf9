// The reader's bounds at their real sizes: slow (seconds, hundreds of MB), so
// labelled `long`; the quick tests reach the same bounds with lowered limits.
#include <gtest/gtest.h>

#include "wow/saved_variables.hpp"

namespace {

TEST(SavedVariablesLong, FullInstructionBudgetStopsAnEndlessLoop) {
  auto r = zw::read_saved_variables_text("ZestwickDB = {} while true do end", "Zestwick.lua");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("lua parse failed: ")) << r.error();
  EXPECT_NE(r.error().find("SavedVariables file took too long to read"), std::string::npos) << r.error();
}

TEST(SavedVariablesLong, FullMemoryLimitStopsAStringBomb) {
  // 256 MiB fits under 512 MiB, the next doubling does not.
  auto fits = zw::read_saved_variables_text(
      "local s = 'x' for i = 1, 28 do s = s .. s end ZestwickDB = { n = #s }", "Zestwick.lua");
  ASSERT_TRUE(fits) << fits.error();
  EXPECT_EQ((*fits)["n"], 268435456);
  auto r = zw::read_saved_variables_text("local s = 'x' while true do s = s .. s end", "Zestwick.lua");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "lua parse failed: not enough memory");
}

}  // namespace
