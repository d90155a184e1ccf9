#include <gtest/gtest.h>

#include "support/helpers.hpp"
#include "sync/capture_reader.hpp"
#include "sync/payload.hpp"
#include "wow/saved_variables.hpp"

using zw::Json;

namespace {

// A file with the kinds of table the conversion tells apart: sequences,
// mixed and sparse tables, float and integer keys, key texts met twice,
// text that is not UTF-8, values without a JSON form, empty lists.
constexpr const char* kRichFile = R"(
local shared = { slot = "HEAD", itemId = 1 }
ZestwickDB = {
  schemaVersion = 3, addonVersion = "0.18.2", protocol = 1,
  characters = {
    ["Ann-Firemaw"] = { name = "Ann", level = 60, gear = { shared, shared }, professions = {},
                        talents = { trees = { { name = "Arms", points = 31 } }, summary = "31/0/0" },
                        ratio = 0.25, whole = 3.0, nan = 0/0, f = print, ["caf\195\169"] = "\255x" },
    ["Bo-Firemaw"] = { "first", "second", note = "mixed" },
    [1] = { name = "by number" }, ["1"] = { name = "by text" },
    [2.5] = { name = "by float" }, [true] = { name = "dropped" },
  },
  acks = { a1 = 1, [7] = 2 },
  raids = { { at = 30, size = 2, members = { { name = "Ann", online = true } } }, { at = 20 } },
  encounters = {},
  lootLog = { [1] = { at = 5, player = "Ann", itemId = 7 }, [3] = { at = 6 } },
  awards = { { at = 5, player = "Bo", itemId = 7, awardedBy = "Ann" } },
  drops = { d1 = { dropId = "d1", at = 50, itemId = 1 }, d2 = "not a drop" },
  wishlist = { ["ann:1"] = { itemId = 1, name = "Sword", character = "Ann", priority = "high" } },
  wishlistRemoved = { ["ann:2"] = { itemId = 2, name = "Shield", character = "Ann", removedAt = 9 } },
  guild = { at = 100, count = 2, members = { { name = "Ann", rank = "Officer" }, { name = "Bo" } } },
  settings = { minimapAngle = 200.5 },
  log = { { at = 1, text = "Captured" } },
}
)";

zwtest::fs::path write(const zwtest::TempDir& dir, const std::string& text) {
  zwtest::fs::path path = dir / "Zestwick.lua";
  zwtest::write_file(path, text);
  return path;
}

// The body a sync would send for the file, read the sync's way.
std::string body_of_capture(const zwtest::fs::path& path) {
  auto file = zw::read_file_capture(path);
  EXPECT_TRUE(file && *file) << (file ? "not a file" : file.error());
  std::vector<zw::FileCapture> files;
  if (file && *file) files.push_back(std::move(**file));
  return zw::sync_payload_text(zw::merge_file_captures(std::move(files)));
}

// The capture of the file at `path` by the data-only reader, once it is
// checked that the reader takes the file and gives the interpreter path's.
zw::FileCapture data_only_capture(const zwtest::fs::path& path) {
  EXPECT_TRUE(zw::read_data_only_file(path, {}));
  auto fast = zw::read_file_capture(path);
  auto interpreter = zw::read_file_capture(path, {.data_only_first = false});
  EXPECT_TRUE(fast && *fast) << (fast ? "none" : fast.error());
  EXPECT_TRUE(interpreter && *interpreter) << (interpreter ? "none" : interpreter.error());
  if (!fast || !*fast || !interpreter || !*interpreter) return {};
  EXPECT_EQ((*fast)->fields, (*interpreter)->fields);
  EXPECT_EQ((*fast)->characters, (*interpreter)->characters);
  return std::move(**fast);
}

// The body made from the whole ZestwickDB value instead.
std::string body_of_whole_read(const zwtest::fs::path& path) {
  auto whole = zw::read_saved_variables(path);
  EXPECT_TRUE(whole) << whole.error();
  return zw::sync_payload_text(zw::merge_captures({whole ? *whole : Json()}));
}

}  // namespace

TEST(CaptureReader, GivesTheBodyTheWholeReadGives) {
  zwtest::TempDir dir;
  auto path = write(dir, kRichFile);
  const std::string body = body_of_capture(path);
  EXPECT_EQ(body, body_of_whole_read(path));
  // The profiles keep the reader's conversion: sorted keys, floats, lossy
  // text, shared tables written twice, a mixed table as an object.
  EXPECT_NE(body.find("{\"caf\xC3\xA9\":\"\xEF\xBF\xBDx\",\"f\":null,"
                      R"("gear":[{"itemId":1,"slot":"HEAD"},{"itemId":1,"slot":"HEAD"}],)"
                      R"("level":60,"name":"Ann","nan":null,"professions":{},"ratio":0.25,)"),
            std::string::npos)
      << body;
}

TEST(CaptureReader, FileThatIsNotThereIsNone) {
  zwtest::TempDir dir;
  auto r = zw::read_file_capture(dir / "missing.lua");
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(*r);
}

// What the upload does not use is never converted: its faults do not cost
// the file, while the same faults in an uploaded member do, with the
// reader's texts.
TEST(CaptureReader, OnlyTheUploadedMembersAreConverted) {
  zwtest::TempDir dir;
  const std::string deep = "local d = {} for i = 1, 300 do d = { d } end ";
  const std::string uploaded = R"( ZestwickDB.characters = { ["Ann-R"] = { name = "Ann" } } ZestwickDB.acks = { a = 1 })";
  struct Case {
    std::string file;
    const char* whole_read;  // the whole read's failure
  } cases[] = {
      {"ZestwickDB = { settings = {} } ZestwickDB.settings.self = ZestwickDB.settings" + uploaded,
       "lua parse failed: a table contains itself"},
      {deep + "ZestwickDB = { professionDetail = d }" + uploaded, "lua parse failed: tables nested more than 200 levels deep"},
      {"ZestwickDB = { log = {} } ZestwickDB.log.db = ZestwickDB" + uploaded, "lua parse failed: a table contains itself"},
  };
  for (const auto& c : cases) {
    auto path = write(dir, c.file);
    auto whole = zw::read_saved_variables(path);
    ASSERT_FALSE(whole) << c.file;
    EXPECT_EQ(whole.error(), c.whole_read);
    EXPECT_EQ(body_of_capture(path),
              R"({"acks":["a"],"addonVersion":null,"awards":[],"characters":[{"name":"Ann"}],"drops":[],)"
              R"("encounters":[],"lootLog":[],"protocol":1,"raids":[],"roster":null,"schemaVersion":2,"wishlist":[]})")
        << c.file;
  }
  const std::pair<std::string, const char*> failing[] = {
      {R"(ZestwickDB = { characters = { ["Ann-R"] = {} } } ZestwickDB.characters["Ann-R"].db = ZestwickDB)",
       "lua parse failed: a table contains itself"},
      {R"(ZestwickDB = { raids = { {} } } ZestwickDB.raids[1].all = ZestwickDB.raids)",
       "lua parse failed: a table contains itself"},
      // Depth counts from ZestwickDB, as in the whole read.
      {deep + "ZestwickDB = { characters = { A = d } }", "lua parse failed: tables nested more than 200 levels deep"},
      {deep + "ZestwickDB = { guild = d }", "lua parse failed: tables nested more than 200 levels deep"},
  };
  for (const auto& [file, error] : failing) {
    auto path = write(dir, file);
    auto r = zw::read_file_capture(path);
    ASSERT_FALSE(r) << file;
    EXPECT_EQ(r.error(), error);
    EXPECT_EQ(zw::read_saved_variables(path).error(), error);
  }
}

TEST(CaptureReader, DepthLimitCountsFromZestwickDB) {
  zwtest::TempDir dir;
  // ZestwickDB, characters, the profile and two tables inside it: five levels.
  auto path = write(dir, "ZestwickDB = { characters = { A = { gear = { {} } } } }");
  for (std::size_t depth : {4u, 5u}) {
    const zw::SavedVariablesLimits limits{.max_depth = depth};
    auto capture = zw::read_file_capture(path, limits);
    auto whole = zw::read_saved_variables(path, limits);
    EXPECT_EQ(capture.has_value(), whole.has_value()) << depth;
    EXPECT_EQ(capture.has_value(), depth == 5) << depth;
  }
}

// A file of plain data is read without the interpreter, to the same capture:
// number and string keys of the same text, lossy text, mixed tables.
TEST(CaptureReader, PlainDataGivesTheInterpretersCapture) {
  zwtest::TempDir dir;
  auto path = write(dir, R"(
ZestwickDB = {
	["characters"] = {
		["Ann-Firemaw"] = { ["name"] = "Ann", ["level"] = 60, ["ratio"] = 0.25, ["whole"] = 3.0,
		                    ["gear"] = { { ["slot"] = "HEAD" }, { ["slot"] = "NECK" } }, ["caf\195\169"] = "\255x" },
		["Bo-Firemaw"] = { "first", "second", ["note"] = "mixed" },
		[1] = { ["name"] = "by number" }, ["1"] = { ["name"] = "by text" },
		[2.5] = { ["name"] = "by float" }, [true] = { ["name"] = "dropped" },
	},
	["acks"] = { ["a1"] = 1, [7] = 2 },
	["raids"] = { { ["at"] = 30, ["size"] = 2 }, { ["at"] = 20 } },
	["lootLog"] = { [1] = { ["at"] = 5, ["player"] = "Ann", ["itemId"] = 7 }, [3] = { ["at"] = 6 } },
	["guild"] = { ["at"] = 100, ["count"] = 2, ["members"] = { { ["name"] = "Ann" }, { ["name"] = "Bo" } } },
	["schemaVersion"] = 3, ["addonVersion"] = "0.18.2", ["settings"] = { ["x"] = 1 },
}
)");
  const zw::FileCapture fast = data_only_capture(path);
  EXPECT_EQ(fast.characters.size(), 4u);
  EXPECT_EQ(fast.characters.at("1"), R"({"name":"by text"})");
}

// Large tables the data-only reader keeps as nodes (the characters, a large
// profile, a large uploaded member) give the same capture as well.
TEST(CaptureReader, LargeTablesGiveTheInterpretersCapture) {
  zwtest::TempDir dir;
  std::string characters, raids;
  for (int i = 300; i > 0; --i) {
    const std::string n = std::to_string(i);
    characters += "[\"C" + n + "-Firemaw\"] = { [\"name\"] = \"C" + n + "\", [\"level\"] = " + n;
    characters += ", [\"gear\"] = { ";
    for (int g = (i == 7 ? 6000 : 3); g > 0; --g) {
      characters += "[\"s" + std::to_string(g) + "\"] = " + std::to_string(g) + ", ";
    }
    characters += "} },\n";
    raids += "{ [\"at\"] = " + n + ", [\"zone\"] = \"Molten Core\", [\"size\"] = 40 },\n";
  }
  auto path = write(dir, "ZestwickDB = {\n[\"raids\"] = {\n" + raids + "},\n[\"characters\"] = {\n" + characters +
                             "},\n[\"schemaVersion\"] = 3,\n}\n");
  EXPECT_EQ(data_only_capture(path).characters.size(), 300u);
}
