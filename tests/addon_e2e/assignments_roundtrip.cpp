// End to end across both programs: the companion's sync writes data.lua
// against the guild service stand-in, the addon loads it in its stand-in game
// client where the player opens "/zw assignments", the game writes the
// SavedVariables file on logout, and the companion's next sync uploads the
// acknowledgements and leaves those items out of the next data file.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../sync/sync_run_fixture.hpp"
#include "wow/saved_variables.hpp"

using zw::Json;
namespace fs = std::filesystem;

namespace {

// One tab-separated line of the addon script's output, split.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, '\t');) out.push_back(part);
  return out;
}

std::vector<std::vector<std::string>> lines_of(const std::string& text, const std::string& kind) {
  std::vector<std::vector<std::string>> found;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto parts = fields(line);
    if (!parts.empty() && parts[0] == kind) found.push_back(parts);
  }
  return found;
}

class AssignmentsRoundTrip : public zwtest::SyncRun {
 protected:
  // The player opens the assignments page in game and logs out; the script's output.
  std::string play(const fs::path& client) {
    auto run = zwtest::run_process({ZW_LUA51, std::string(ZW_SOURCE_DIR) + "/addon/tests/e2e/read_assignments.lua",
                                    client.string(), "ACCOUNT", "Brakka", "Warrior", "Firemaw"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    return run.out;
  }

  // The ids of the ASSIGNMENTS items that carry a plan in a data.lua, read by Lua 5.1.
  static std::set<std::string> plan_ids(const fs::path& client) {
    auto run = zwtest::run_process(
        {ZW_LUA51, "-e",
         "dofile('" + (client / "Interface/AddOns/ZestwickData/data.lua").string() +
             "') for _, i in ipairs(ZestwickData.items) do "
             "if i.kind == 'ASSIGNMENTS' and type(i.payload) == 'table' and type(i.payload.plan) == 'table' "
             "then print(i.id) end end"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::set<std::string> ids;
    std::stringstream in(run.out);
    for (std::string line; std::getline(in, line);) ids.insert(line);
    return ids;
  }
};

}  // namespace

TEST_F(AssignmentsRoundTrip, JobsShownInGameAreAcknowledgedAndLeaveTheNextInbox) {
  fs::path client = add_client({{"ACCOUNT", zwtest::first_login("Brakka-Firemaw", "Brakka")}});
  sign_in();
  auto first = zw::run_sync(ctx, true);
  ASSERT_TRUE(first) << first.error();
  std::set<std::string> delivered = plan_ids(client);
  ASSERT_FALSE(delivered.empty());

  std::string shown = play(client);
  auto jobs = lines_of(shown, "job");
  ASSERT_FALSE(jobs.empty()) << shown;
  EXPECT_EQ(jobs[0], (std::vector<std::string>{"job", "Lucifron · Tanks", "→ Lucifron · Main tank"}));
  // Map sections show the rendered texture the data file names ("map" and
  // digits), or the pins with the waiting text while the file names none.
  auto textures = lines_of(shown, "texture");
  auto notes = lines_of(shown, "note");
  bool waiting = false;
  for (const auto& note : notes) waiting = waiting || note[1].starts_with("The full map arrives with the next");
  EXPECT_TRUE(!textures.empty() || waiting) << shown;
  for (const auto& texture : textures) {
    EXPECT_TRUE(texture[1].starts_with("Interface\\AddOns\\ZestwickData\\maps\\map")) << texture[1];
  }
  ASSERT_EQ(lines_of(shown, "acks").at(0).at(1), std::to_string(delivered.size()));

  // The game wrote the acknowledgements on logout; the companion reads them back.
  auto saved = zw::read_saved_variables(client / "WTF/Account/ACCOUNT/SavedVariables/Zestwick.lua");
  ASSERT_TRUE(saved) << saved.error();
  std::set<std::string> acked;
  for (const auto& [id, at] : saved->at("acks").items()) acked.insert(id);
  EXPECT_EQ(acked, delivered);

  auto second = zw::run_sync(ctx, true);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ((*second)["acks"], delivered.size());
  Json body = Json::parse(last_body());
  std::set<std::string> uploaded(body.at("acks").begin(), body.at("acks").end());
  EXPECT_EQ(uploaded, delivered);
  EXPECT_TRUE(plan_ids(client).empty());
  std::string data = data_lua(client);
  for (const std::string& id : delivered) EXPECT_EQ(data.find("\"" + id + "\""), std::string::npos) << id;
}
