-- A raid night with two raiders' clients in the stand-in raid: Ann, master
-- looter, records a drop, gives it to Cy by master loot, and takes the award
-- back after Bo has already logged out. Both files are written as the game
-- writes them on logout. Used by the end-to-end test that reads and merges
-- them with the companion's own reader and collection.
--
--   lua5.1 addon/tests/e2e/raid_night.lua ANN-FILE BO-FILE
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
package.path = here .. "/../support/?.lua;" .. package.path

local RaidNight = require("raid_night")

local annFile = assert(arg[1], "usage: raid_night.lua ANN-FILE BO-FILE")
local boFile = assert(arg[2], "usage: raid_night.lua ANN-FILE BO-FILE")

math.randomseed(7)
local world = RaidNight.world()
local c = RaidNight.clients(world, { "Ann", "Bo" })
world:pull(663, "Lucifron")
world:advance(60)
world:kill(663, "Lucifron")
world:openCorpse(c.Ann, RaidNight.corpse("Creature-0-1-409-0-12118-1", { 16800, 16805 }))
world:advance(1)

local boots
for id, drop in pairs(c.Ann:db().drops) do
  if drop.itemId == 16800 then boots = id end
end
c.Ann.ns.Loot.award(boots, "Cy")
world:advance(5)
c.Bo:logout()
c.Bo:writeSavedVariables(boFile)

world:advance(30)
c.Ann.ns.Loot.undo(boots)
world:advance(1)
c.Ann:logout()
c.Ann:writeSavedVariables(annFile)
