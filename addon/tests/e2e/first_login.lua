-- A first login with the addon in the stand-in client, written out as the
-- game writes the SavedVariables file on logout. Used by the end-to-end test
-- that reads the file with the companion's own reader.
--
--   lua5.1 addon/tests/e2e/first_login.lua OUTPUT-FILE
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
package.path = here .. "/../support/?.lua;" .. package.path

local Client = require("client")
local Fixtures = require("fixtures")

local output = assert(arg[1], "usage: first_login.lua OUTPUT-FILE")

local fixture = Fixtures.druid()
fixture.tradeSkill = {
  base = { professionName = "Alchemy", skillLevel = 300, maxSkillLevel = 300 },
  recipes = {
    { id = 2330, name = "Minor Healing Potion", itemId = 118 },
    { id = 7181, name = "Greater Healing Potion", itemId = 1710 },
  },
}

local game = Client.new(fixture):login()
game:advance(15)
game:logout()
game:writeSavedVariables(output)
