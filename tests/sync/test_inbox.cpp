#include <gtest/gtest.h>

#include "support/helpers.hpp"
#include "sync/inbox.hpp"
#include "sync/lua_literal.hpp"
#include "sync/write.hpp"

using zw::Json;

namespace {

std::vector<Json> items(const char* json) {
  std::vector<Json> out;
  for (Json& v : Json::parse(json)) out.push_back(std::move(v));
  return out;
}

std::string texts(const std::vector<Json>& list) {
  std::string out;
  for (const Json& v : list) out += zw::to_json_text(v) + ";";
  return out;
}

// An object holding `levels` nested tables in all.
Json nested(std::size_t levels) {
  Json v = Json::array();
  for (std::size_t i = 2; i < levels; ++i) v = Json::array({std::move(v)});
  return Json{{"id", "deep"}, {"payload", std::move(v)}};
}

}  // namespace

TEST(Inbox, KeepsObjectsWithAnUnacknowledgedTextId) {
  struct Case {
    const char* items;
    std::set<std::string> acks;
    const char* inbox;
  } cases[] = {
      {R"([{"id":"a1","kind":"ASSIGNMENTS"},{"id":"a2"}])", {"a1"}, R"({"id":"a2"};)"},
      {R"([{"kind":"CATALOG"},{"id":7},{"id":null},"a3",["a4"],null,{"id":"A1"}])", {"a1"}, R"({"id":"A1"};)"},
      // The same id twice (assignments, then catalog): both, in fetched order.
      {R"([{"id":"x","from":"assignments"},{"id":"y"},{"id":"x","from":"catalog"}])", {"y"},
       R"({"from":"assignments","id":"x"};{"from":"catalog","id":"x"};)"},
      {R"([{"id":""}])", {}, R"({"id":""};)"},
      {R"([])", {"a"}, ""},
  };
  for (const auto& c : cases) {
    auto inbox = zw::build_inbox(items(c.items), c.acks);
    EXPECT_EQ(texts(inbox.items), c.inbox) << c.items;
    EXPECT_EQ(inbox.left_out, 0u) << c.items;
  }
}

TEST(Inbox, ItemsNestedTooDeepForTheGameAreLeftOutAndCounted) {
  std::vector<Json> fetched;
  fetched.push_back(nested(zw::kMaxItemDepth));
  fetched.push_back(nested(zw::kMaxItemDepth + 1));
  fetched.push_back(nested(100000));
  fetched.push_back(Json{{"id", "flat"}});
  auto inbox = zw::build_inbox(fetched, {});
  ASSERT_EQ(inbox.items.size(), 2u);
  EXPECT_EQ(inbox.items[1], Json({{"id", "flat"}}));
  EXPECT_EQ(inbox.left_out, 2u);

  // The deepest item delivered still loads in Lua 5.1 inside data.lua.
  zwtest::TempDir dir;
  zwtest::write_file(dir / "data.lua", zw::data_file_text(inbox.items, Json::object(), 1));
  auto r = zwtest::run_process(
      {"lua5.1", "-e", "dofile('" + (dir / "data.lua").string() + "') assert(ZestwickData.items[2].id == 'flat')"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST(Inbox, AnItemWithMoreConstantsThanOneFunctionHoldsIsLeftOut) {
  Json many = Json::array();
  // Two keys and the id's text beside the numbers.
  for (std::size_t i = 0; i + 3 < zw::kMaxItemConstants; ++i) many.push_back(i);
  Json fits{{"id", "fits"}, {"payload", many}};
  many.push_back(-1);
  Json too_many{{"id", "too many"}, {"payload", std::move(many)}};
  EXPECT_EQ(zw::lua51_constant_uses(fits), zw::kMaxItemConstants);
  auto inbox = zw::build_inbox({fits, too_many}, {});
  ASSERT_EQ(inbox.items.size(), 1u);
  EXPECT_EQ(inbox.items[0]["id"], "fits");
  EXPECT_EQ(inbox.left_out, 1u);
}

namespace {

// `levels` arrays inside each other, each with `before` numbers ahead of the
// next one: Lua 5.1 builds it in levels * (before + 1) + 1 registers.
Json crowded(const std::string& id, int levels, int before) {
  Json v = 1;
  for (int l = 0; l < levels; ++l) {
    Json a = Json::array();
    for (int i = 0; i < before; ++i) a.push_back(i);
    a.push_back(std::move(v));
    v = std::move(a);
  }
  return Json{{"id", id}, {"payload", std::move(v)}};
}

bool loads_in_lua51(const std::string& data_lua) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "data.lua", data_lua);
  auto r = zwtest::run_process({"lua5.1", "-e", "dofile('" + (dir / "data.lua").string() + "')"});
  return r.exit_code == 0;
}

}  // namespace

TEST(Inbox, ItemsTooCrowdedForTheGameAreLeftOut) {
  EXPECT_EQ(zw::lua51_registers(Json(5)), 1u);
  EXPECT_EQ(zw::lua51_registers(crowded("x", 3, 48)["payload"]), 148u);
  // The object around the payload adds its table and a key register.
  EXPECT_EQ(zw::lua51_registers(crowded("x", 3, 48)), 150u);
  EXPECT_EQ(zw::lua51_registers(crowded("x", 4, 47)), 195u);
  EXPECT_TRUE(zw::loadable_in_game(crowded("x", 4, 47)));
  EXPECT_FALSE(zw::loadable_in_game(crowded("x", 4, 48)));

  // The most crowded item delivered still loads after 49 other items.
  std::vector<Json> fetched(49, Json{{"id", "plain"}});
  fetched.push_back(crowded("crowded", 4, 47));
  fetched.push_back(crowded("too crowded", 4, 49));
  auto inbox = zw::build_inbox(fetched, {});
  ASSERT_EQ(inbox.items.size(), 50u);
  EXPECT_EQ(inbox.left_out, 1u);
  EXPECT_TRUE(loads_in_lua51(zw::data_file_text(inbox.items, Json::object(), 1)));
  // The model holds: the refused item really breaks the file.
  inbox.items.back() = crowded("too crowded", 4, 49);
  EXPECT_FALSE(loads_in_lua51(zw::data_file_text(inbox.items, Json::object(), 1)));
}
