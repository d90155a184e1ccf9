#include <gtest/gtest.h>

#include "map_service.hpp"
#include "support/helpers.hpp"
#include "sync/maps/placeholders.hpp"
#include "sync/maps/slot_index.hpp"
#include "sync/maps/sync_maps.hpp"
#include "sync/maps/tga.hpp"

namespace {

using zw::Json;
namespace fs = std::filesystem;

constexpr std::size_t kTextureBytes = 4'194'322;

// One "ASSIGNMENTS" item of plan `plan` whose sections hold the maps given as
// section id -> keys (each map's step is its place in the section, from 1).
Json assignment(const std::string& plan, const std::vector<std::pair<std::string, std::vector<std::string>>>& sections) {
  Json list = Json::array();
  for (const auto& [id, keys] : sections) {
    Json maps = Json::array();
    for (std::size_t i = 0; i < keys.size(); ++i) maps.push_back(Json{{"key", keys[i]}, {"step", i + 1}});
    list.push_back(Json{{"id", id}, {"title", "Positions"}, {"maps", maps}});
  }
  return Json{{"id", "asg-" + plan}, {"kind", "ASSIGNMENTS"},
              {"payload", {{"plan", {{"id", plan}, {"blocks", {{{"name", "Boss"}, {"sections", list}}}}}}}}};
}

std::vector<std::string> keys(const std::string& prefix, int count, int from = 0) {
  std::vector<std::string> out;
  for (int i = from; i < from + count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

class SyncMaps : public ::testing::Test {
 protected:
  zwtest::TempDir dir;
  zwtest::MapService service;
  zwtest::EnvScope base{"ZESTWICK_BASE_URL", service.url()};

  fs::path data_dir(const std::string& client = "one") const { return dir / client / "Interface/AddOns/ZestwickData"; }
  fs::path maps_dir(const std::string& client = "one") const { return data_dir(client) / "maps"; }

  std::vector<Json> run(const std::vector<Json>& items, const std::vector<std::string>& clients = {"one"}) {
    std::vector<fs::path> dirs;
    for (const auto& c : clients) dirs.push_back(data_dir(c));
    return zw::sync_maps(items, dirs, zwtest::MapService::kToken);
  }
  zw::SlotIndex index(const std::string& client = "one") const { return zw::read_slot_index(maps_dir(client)); }
  void put_index(const zw::SlotIndex& idx, const std::string& client = "one") {
    zwtest::write_file(maps_dir(client) / "index.json", zw::slot_index_json(idx));
  }
  std::string texture(int slot, const std::string& client = "one") const {
    return zwtest::read_file(maps_dir(client) / (zw::map_slot_name(slot) + ".tga"));
  }
  // A slot file that holds a drawn map (anything but the placeholder).
  void put_texture(int slot, const std::string& client = "one") {
    zwtest::write_file(maps_dir(client) / (zw::map_slot_name(slot) + ".tga"), "a map drawn by an earlier sync");
  }
};

}  // namespace

TEST_F(SyncMaps, NewMapsAreRenderedIntoSlotsAndReusedOnTheNextSync) {
  // "shared" sits in two sections and two plans: fetched once, as its first occurrence.
  const std::vector<Json> items = {
      assignment("plan-a", {{"sec-1", {"pull", "shared"}}, {"sec-2", {"adds", "shared"}}}),
      Json{{"kind", "LOOT"}, {"payload", {{"plan", {{"id", "x"}}}}}},
      assignment("plan-b", {{"sec-3", {"shared"}}}),
  };
  const std::vector<Json> first = run(items);
  EXPECT_EQ(service.map_requests(),
            (std::vector<std::string>{"plan-a/sec-1/1", "plan-a/sec-1/2", "plan-a/sec-2/1"}));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], (Json{{"pull", "map01"}, {"shared", "map02"}, {"adds", "map03"}}));
  for (int slot : {1, 2, 3}) EXPECT_EQ(texture(slot).size(), kTextureBytes) << slot;
  EXPECT_EQ(texture(4), zw::placeholder_tga());
  EXPECT_NE(texture(1), texture(2));  // each map its own drawing

  std::string nulls;
  for (int i = 0; i < 61; ++i) nulls += ",null";
  EXPECT_EQ(zwtest::read_file(maps_dir() / "index.json"),
            "{\"next\":3,\"slots\":[\"pull\",\"shared\",\"adds\"" + nulls + "]}");
  for (const auto& entry : fs::directory_iterator(maps_dir())) {
    EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
  }
  for (const auto& r : service.requests()) EXPECT_TRUE(r.authorization);

  // Nothing new: no request at all, the same table.
  EXPECT_EQ(run(items), first);
  EXPECT_EQ(service.map_requests().size(), 3u);
}

TEST_F(SyncMaps, MapInPlaceIsKeptAndFetchedAgainOnceItsFileIsGone) {
  zw::SlotIndex idx;
  idx.slots[4] = "pull";
  put_index(idx);
  put_texture(5);
  const std::vector<Json> items = {assignment("plan-a", {{"sec-1", {"pull"}}})};

  EXPECT_EQ(run(items)[0], (Json{{"pull", "map05"}}));
  EXPECT_TRUE(service.map_requests().empty());

  fs::remove(maps_dir() / "map05.tga");
  EXPECT_EQ(run(items)[0], (Json{{"pull", "map01"}}));
  EXPECT_EQ(service.map_requests(), (std::vector<std::string>{"plan-a/sec-1/1"}));
  EXPECT_EQ(texture(5), zw::placeholder_tga());  // the slot's file is back as a placeholder
  EXPECT_EQ(texture(1).size(), kTextureBytes);

  // From now on the new slot serves it.
  EXPECT_EQ(run(items)[0], (Json{{"pull", "map01"}}));
  EXPECT_EQ(service.map_requests().size(), 1u);
}

TEST_F(SyncMaps, AtMostTwentyFourRendersPerSync) {
  const std::vector<Json> items = {assignment("raid", {{"s", keys("m", 30)}})};
  EXPECT_EQ(run(items)[0].size(), 24u);
  EXPECT_EQ(service.map_requests().size(), 24u);
  const Json second = run(items)[0];
  EXPECT_EQ(second.size(), 30u);
  EXPECT_EQ(service.map_requests().size(), 30u);
  EXPECT_EQ(second["m29"], "map30");
}

TEST_F(SyncMaps, SlotsOfMapsStillReferredToAreNeverTaken) {
  zw::SlotIndex idx;
  idx.next = 10;
  for (int i = 0; i < 64; ++i) {
    idx.slots[std::size_t(i)] = "m" + std::to_string(i);
    put_texture(i + 1);
  }
  put_index(idx);
  const std::vector<Json> items = {assignment("raid", {{"s", keys("m", 65)}})};
  const Json result = run(items)[0];
  EXPECT_EQ(result.size(), 64u);
  EXPECT_FALSE(result.contains("m64"));
  EXPECT_EQ(index(), idx);
}

// The search starts at `next`, wraps round and passes over slots whose map is
// still wanted.
TEST_F(SyncMaps, FreeSlotsAreChosenRoundRobin) {
  zw::SlotIndex idx;
  idx.next = 62;
  idx.slots[62] = "old";   // no plan refers to it any more
  idx.slots[63] = "kept";  // still referred to
  idx.slots[0] = "kept";   // a second slot of the same key
  put_index(idx);
  put_texture(63);
  put_texture(64);
  const std::vector<Json> items = {assignment("raid", {{"s", {"kept", "new-1", "new-2"}}})};
  EXPECT_EQ(run(items)[0], (Json{{"kept", "map64"}, {"new-1", "map63"}, {"new-2", "map02"}}));
  zw::SlotIndex after = index();
  EXPECT_EQ(after.next, 2);
  EXPECT_EQ(after.slots[62], "new-1");
  EXPECT_EQ(after.slots[1], "new-2");
  EXPECT_EQ(after.slots[0], "kept");
}

TEST_F(SyncMaps, BrokenIndexStartsAfresh) {
  zwtest::write_file(maps_dir() / "index.json", "{\"slots\": [\"a\", ");
  EXPECT_EQ(run({assignment("raid", {{"s", {"a"}}})})[0], (Json{{"a", "map01"}}));
  EXPECT_EQ(index().slots[0], "a");
  EXPECT_TRUE(zw::parse_json(zwtest::read_file(maps_dir() / "index.json")));

  // No maps at all: the index is still rewritten in good order.
  zwtest::write_file(maps_dir("two") / "index.json", "garbage");
  EXPECT_EQ(run({}, {"two"})[0], Json::object());
  EXPECT_EQ(zwtest::read_file(maps_dir("two") / "index.json"), zw::slot_index_json(zw::SlotIndex{}));
}

// Failed maps are left out (asked for once per sync however many clients
// want them) and tried again on the next sync; a picture on a foreign host
// is dropped and its map still drawn.
TEST_F(SyncMaps, FailuresLeaveOnlyThatMapOut) {
  zwtest::MapService foreign;
  foreign.set_file("/boss.png", zwtest::solid_png(8, 8, 0xFF0000));
  service.set_map("raid/s/1", "gone", 404);
  service.set_map("raid/s/2", "this is not a drawing");
  service.set_map("raid/s/3", "<svg xmlns='http://www.w3.org/2000/svg' width='1600' height='900'>"
                              "<image width='1600' height='900' href='" + foreign.url() + "/boss.png'/></svg>");
  const std::vector<Json> items = {assignment("raid", {{"s", {"missing", "broken", "foreign", "fine"}}})};
  const std::vector<Json> results = run(items, {"one", "two"});
  for (const Json& r : results) EXPECT_EQ(r, (Json{{"foreign", "map01"}, {"fine", "map02"}}));
  EXPECT_EQ(service.map_requests(), (std::vector<std::string>{"raid/s/1", "raid/s/2", "raid/s/3", "raid/s/4"}));
  EXPECT_TRUE(foreign.requests().empty());
  const std::string drawn = texture(1);
  EXPECT_EQ(drawn, zw::encode_tga(zw::Canvas(1024, 1024)));  // the picture was the whole map

  service.set_map("raid/s/1", zwtest::solid_svg(1600, 900, "#00ff00"));
  EXPECT_EQ(run(items, {"one"})[0], (Json{{"foreign", "map01"}, {"fine", "map02"}, {"missing", "map03"}}));
  EXPECT_EQ(service.map_requests().size(), 6u);  // missing and broken again
}

TEST_F(SyncMaps, TwoClientsShareOneRenderInSlotsOfTheirOwn) {
  zw::SlotIndex taken;
  taken.slots[0] = "other";
  put_index(taken, "two");
  put_texture(1, "two");
  const std::vector<Json> items = {assignment("raid", {{"s", {"other", "pull"}}})};
  const std::vector<Json> results = run(items, {"one", "two"});
  EXPECT_EQ(results[0], (Json{{"other", "map01"}, {"pull", "map02"}}));
  EXPECT_EQ(results[1], (Json{{"other", "map01"}, {"pull", "map02"}}));
  EXPECT_EQ(service.map_requests(), (std::vector<std::string>{"raid/s/1", "raid/s/2"}));  // "other" for client one only
  EXPECT_EQ(texture(2, "one"), texture(2, "two"));
}

TEST_F(SyncMaps, ClientWhoseFolderCannotBePreparedGetsNothing) {
  zwtest::write_file(data_dir("blocked"), "a file where the data addon folder belongs");
  const std::vector<Json> results = run({assignment("raid", {{"s", {"pull"}}})}, {"blocked", "one"});
  EXPECT_EQ(results[0], Json::object());
  EXPECT_EQ(results[1], (Json{{"pull", "map01"}}));
}

TEST_F(SyncMaps, ExpiredTokenLeavesMapsOut) {
  const std::vector<Json> items = {assignment("raid", {{"s", {"pull"}}})};
  auto results = zw::sync_maps(items, {data_dir()}, "not the token");
  EXPECT_EQ(results[0], Json::object());
  EXPECT_EQ(texture(1), zw::placeholder_tga());
}
