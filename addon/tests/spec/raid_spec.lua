-- The raid night's local record: snapshots and their timing, encounters and
-- the recent boss, loot seen in chat, and pruning.
local RaidNight = require("raid_night")

local DAY = 86400

describe("raid snapshots", function()
  it("store every member of the raid, newest first", function()
    local world = RaidNight.world()
    local ann = world:join("Ann")
    assert.equal(4, ann.ns.captureRaid())
    local snapshot = ann:db().raids[1]
    assert.equal(ann:unixTime(), snapshot.at)
    assert.equal(4, snapshot.size)
    assert.equal("Molten Core", snapshot.zone)
    assert.same({ name = "Bo-LivingFlame", className = "Warrior", group = 1, zone = "Molten Core", online = true },
      snapshot.members[2])
  end)

  it("are not taken outside a raid", function()
    for _, options in ipairs({ { raid = false }, { solo = true } }) do
      local world = RaidNight.world(options)
      local ann = world:join("Ann")
      assert.is_nil(ann.ns.captureRaid())
      assert.is_nil(ann:db().raids)
    end
  end)

  it("keep 60 and nothing older than 7 days", function()
    local world = RaidNight.world()
    local ann = world:join("Ann", function(f)
      local raids = {}
      for i = 1, 70 do raids[i] = { at = 1718000000 - i * 60, members = {} } end
      raids[3].at = 1718000000 - 8 * DAY
      f.db = { raids = raids }
    end)
    ann.ns.captureRaid()
    local raids = ann:db().raids
    assert.equal(60, #raids)
    assert.equal(ann:unixTime(), raids[1].at)
    for _, r in ipairs(raids) do assert.is_true(r.at > ann:unixTime() - 7 * DAY) end
  end)

  it("are taken at pulls, kills, loading screens and every 300 seconds, only inside a raid instance", function()
    local cases = {
      { "raid instance", "raid", 5 },
      { "outside an instance", false, 0 },
      { "dungeon", "party", 0 },
    }
    for _, case in ipairs(cases) do
      local world = RaidNight.world({ instance = case[2] })
      local ann = world:join("Ann")
      -- the login's loading screen
      local n = #(ann:db().raids or {})
      world:pull(663, "Lucifron")
      world:kill(663, "Lucifron")
      ann:loadingScreen()
      world:advance(299)
      world:advance(60)
      local taken = #(ann:db().raids or {}) - n
      assert.equal(case[3] == 0 and 0 or 4, taken, case[1])
      assert.equal(case[3], #(ann:db().raids or {}), case[1])
    end
  end)

  it("are taken by /zw raid", function()
    local ann = RaidNight.world():join("Ann")
    ann:slash("/zw raid")
    assert.is_true(ann:said("raid roster captured (4 players). /reload to sync it."))
    local solo = RaidNight.world({ solo = true }):join("Ann")
    solo:slash("/zw raid")
    assert.is_true(solo:said("you are not in a raid or party."))
  end)
end)

describe("encounters", function()
  it("are recorded when they end, and a kill is the recent boss for 15 minutes", function()
    local world = RaidNight.world()
    local ann = world:join("Ann")
    local ns = ann.ns
    assert.is_nil(ns.recentBoss())
    world:kill(663, "Lucifron")
    assert.same({ at = ann:unixTime(), id = 663, name = "Lucifron", difficulty = 9, size = 4, kill = true,
      zone = "Molten Core" }, ann:db().encounters[1])
    assert.equal("Lucifron", ns.recentBoss())
    world:advance(899)
    assert.equal("Lucifron", ns.recentBoss())
    world:advance(1)
    assert.is_nil(ns.recentBoss())
  end)

  it("make no recent boss from a wipe, and need a name", function()
    local world = RaidNight.world()
    local ann = world:join("Ann")
    ann:fire("ENCOUNTER_END", 664, "Magmadar", 9, 40, 0)
    assert.is_false(ann:db().encounters[1].kill)
    assert.is_nil(ann.ns.recentBoss())
    ann:fire("ENCOUNTER_END", 665, nil, 9, 40, 1)
    assert.equal(1, #ann:db().encounters)
  end)
end)

describe("loot seen in chat", function()
  local cases = {
    { "an epic item for another raider", {}, "Bo", 16800, { player = "Bo", itemId = 16800, itemName = "Arcanist Boots" } },
    { "one's own rare item", {}, "Ann", 16817, { player = "Ann", itemId = 16817, itemName = "Prophecy Sash" } },
    { "a legendary item in another language", { formats = { LOOT_ITEM = "%s bekommt Beute: %s." } }, "Bo", 17204,
      { player = "Bo", itemId = 17204, itemName = "Eye of Sulfuras" } },
    { "an uncommon item", {}, "Bo", 18264, nil },
    { "loot outside a raid instance", { instance = false }, "Bo", 16800, nil },
    { "loot in a party", { raid = false }, "Bo", 16800, nil },
  }
  for _, case in ipairs(cases) do
    it(case[5] and "records " .. case[1] or "does not record " .. case[1], function()
      local world = RaidNight.world(case[2])
      local ann = world:join("Ann")
      world:kill(663, "Lucifron")
      world:receivesLoot(case[3], case[4])
      world:advance(1)
      local log = ann:db().lootLog or {}
      if not case[5] then
        assert.same({}, log)
        return
      end
      local expected = case[5]
      expected.at, expected.boss, expected.zone = ann:unixTime() - 1, "Lucifron", "Molten Core"
      assert.same({ expected }, log)
    end)
  end

  it("strips the realm and ignores lines that are not loot", function()
    local world = RaidNight.world()
    local ann = world:join("Ann")
    local link = world:link(16800)
    ann:fire("CHAT_MSG_LOOT", "Bo-Firemaw receives loot: " .. link .. ".")
    ann:fire("CHAT_MSG_LOOT", "Bo receives loot: " .. link:gsub("|Hitem:%d+", "|Hitem:") .. ".")
    ann:fire("CHAT_MSG_LOOT", "Bo says hello.")
    assert.equal(1, #ann:db().lootLog)
    assert.equal("Bo", ann:db().lootLog[1].player)
    assert.is_nil(ann:db().lootLog[1].boss)
  end)

  it("turns format strings into anchored patterns", function()
    local formats = {
      { "%s receives loot: %s.", "^(.+) receives loot: (.+)%.$" },
      { "%s rolls %d (%d-%d)", "^(.+) rolls (%d+) %((%d+)%-(%d+)%)$" },
      { "100%% [%s]", "^100%% %[(.+)%]$" },
    }
    local ns = RaidNight.world():join("Ann").ns
    for _, case in ipairs(formats) do assert.equal(case[2], ns.formatPattern(case[1]), case[1]) end
  end)
end)

describe("pruning", function()
  it("drops non-tables and entries older than 7 days, then cuts from the end", function()
    local ann = RaidNight.world():join("Ann")
    local now = ann:unixTime()
    local list = { { at = now }, "junk", { at = now - 7 * DAY - 1 }, {}, { at = now - 10 }, { at = now - 20 },
      { at = now - 7 * DAY } }
    ann.ns.pruneRecords(list, 2)
    assert.same({ { at = now }, { at = now - 10 } }, list)
  end)

  it("runs at every loading screen on every list and on the drops", function()
    local old = 1718000000 - 8 * DAY
    local ann = RaidNight.world():join("Ann", function(f)
      local drops = { bad = "junk", old = { dropId = "old", at = old } }
      for i = 1, 405 do
        local id = ("d%03d"):format(i)
        drops[id] = { dropId = id, at = 1718000000 - i }
      end
      local encounters = {}
      for i = 1, 110 do encounters[i] = { at = 1718000000 - i } end
      f.db = { drops = drops, encounters = encounters, lootLog = { { at = old } }, awards = { "junk" } }
    end)
    local db = ann:db()
    local ids = {}
    for id in pairs(db.drops) do ids[#ids + 1] = id end
    table.sort(ids)
    assert.equal(400, #ids)
    assert.equal("d001", ids[1])
    assert.equal("d400", ids[400])
    assert.equal(100, #db.encounters)
    assert.same({}, db.lootLog)
    assert.same({}, db.awards)
  end)
end)
