-- Loot distribution between several raiders' clients: drops recorded by the
-- master looter, awards, undo, rolls and suggestions, all travelling as real
-- addon messages through the shared raid.
local RaidNight = require("raid_night")

local PREFIX = "ZWLOOT"
local BOOTS = RaidNight.link(16800)

local function dropsOf(client)
  local list = {}
  for _, drop in pairs(client:db().drops or {}) do list[#list + 1] = drop end
  table.sort(list, function(a, b) return a.dropId < b.dropId end)
  return list
end

local function itemIds(drops)
  local ids = {}
  for i, drop in ipairs(drops) do ids[i] = drop.itemId end
  table.sort(ids)
  return ids
end

-- The id of the first drop of the Arcanist Boots.
local function bootsId(client)
  for _, drop in ipairs(dropsOf(client)) do
    if drop.itemId == 16800 then return drop.dropId end
  end
end

local function kinds(world)
  local list = {}
  for i, m in ipairs(world:messages(PREFIX)) do list[i] = m.message:match("^[^\t]*") end
  return list
end

-- Ann kills Lucifron and opens his corpse.
local function lootLucifron(world, c, items)
  world:kill(663, "Lucifron")
  local corpse = RaidNight.corpse("Creature-0-1-409-0-12118-1", items or { 16800, 16805, 18264 })
  world:openCorpse(c.Ann, corpse)
  return corpse
end

describe("drops", function()
  local world, c
  before_each(function()
    world = RaidNight.world()
    c = RaidNight.clients(world)
  end)

  it("are recorded by the master looter and reach every raider", function()
    lootLucifron(world, c)
    local recorded = dropsOf(c.Ann)
    assert.same({ 16800, 16805 }, itemIds(recorded))
    for _, drop in ipairs(recorded) do
      assert.truthy(drop.dropId:match("^d" .. c.Ann:unixTime() .. "%x%x%x%x%d%d$"), drop.dropId)
      assert.equal("Lucifron", drop.boss)
      assert.equal("Creature-0-1-409-0-12118-1", drop.source)
      assert.equal(4, drop.quality)
    end
    assert.same({}, dropsOf(c.Bo))

    world:advance(1)
    assert.same({ "D", "D" }, kinds(world))
    for _, name in ipairs({ "Bo", "Cy", "Di" }) do
      local learned = dropsOf(c[name])
      assert.equal(2, #learned, name)
      for i, drop in ipairs(learned) do
        local own = recorded[i]
        assert.same({ dropId = own.dropId, at = own.at, itemId = own.itemId, quality = 4, boss = "Lucifron",
          itemName = own.itemName }, drop)
      end
    end
  end)

  it("go out one message every 0.2 seconds", function()
    lootLucifron(world, c, { 16800, 16805, 17063 })
    assert.equal(1, #world:messages(PREFIX))
    world:advance(0.19)
    assert.equal(1, #world:messages(PREFIX))
    world:advance(0.02)
    assert.equal(2, #world:messages(PREFIX))
    world:advance(0.2)
    assert.equal(3, #world:messages(PREFIX))
  end)

  it("reuse a corpse opened again tonight, one drop per copy of an item", function()
    local corpse = lootLucifron(world, c, { 16800, 16800, 17063 })
    local first = dropsOf(c.Ann)
    assert.same({ 16800, 16800, 17063 }, itemIds(first))
    world:closeLoot(c.Ann)
    world:advance(3 * 3600)
    world:openCorpse(c.Ann, corpse)
    assert.same(first, dropsOf(c.Ann))
    local windowIds = {}
    for _, entry in ipairs(c.Ann.ns.Loot.window) do windowIds[#windowIds + 1] = entry.dropId end
    table.sort(windowIds)
    assert.same({ first[1].dropId, first[2].dropId, first[3].dropId }, windowIds)
    world:advance(1)
    assert.equal(3, #world:messages(PREFIX))

    world:closeLoot(c.Ann)
    world:advance(4 * 3600)
    world:openCorpse(c.Ann, corpse)
    assert.equal(6, #dropsOf(c.Ann))
  end)

  local ignoredCases = {
    { "a raider who is not master looter opening a corpse", function(w, clients)
      w:openCorpse(clients.Bo, RaidNight.corpse("Creature-0-1-409-0-12118-2", { 16800 }))
    end },
    { "loot below the rules' minimum quality", function(w, clients)
      w:openCorpse(clients.Ann, RaidNight.corpse("Creature-0-1-409-0-12118-3", { 16817, 18264 }))
    end },
  }
  for _, case in ipairs(ignoredCases) do
    it("are not recorded for " .. case[1], function()
      case[2](world, c)
      world:advance(1)
      for _, name in ipairs({ "Ann", "Bo", "Cy" }) do assert.same({}, dropsOf(c[name]), name) end
      assert.same({}, world:messages(PREFIX))
    end)
  end

  it("from a raider who is not master looter are ignored", function()
    c.Bo.env.C_ChatInfo.SendAddonMessage(PREFIX, "D\tdBo1\t1718000000\t16800\t4\tLucifron\tArcanist Boots", "RAID")
    world:advance(1)
    for _, name in ipairs({ "Ann", "Cy", "Di" }) do assert.same({}, dropsOf(c[name]), name) end
  end)

  it("take the quality from the link colour when the client has not cached the item", function()
    world:openCorpse(c.Ann, RaidNight.corpse("Creature-0-1-409-0-11502-1", { 19019 }))
    local drop = dropsOf(c.Ann)[1]
    assert.equal(5, drop.quality)
    assert.equal("Thunderfury", drop.itemName)
  end)
end)

describe("awards", function()
  local world, c
  before_each(function()
    world = RaidNight.world()
    c = RaidNight.clients(world)
  end)

  it("hand the item out by master loot, tell the raid and the addons, and record the council award", function()
    lootLucifron(world, c)
    local id = bootsId(c.Ann)
    local ok, method = c.Ann.ns.Loot.award(id, "Cy-LivingFlame")
    assert.is_true(ok)
    assert.equal("master", method)
    assert.same({ { itemId = 16800, winner = "Cy" } }, world.given)
    world:advance(1)

    assert.same({ BOOTS .. " -> Cy (loot council)" }, world:groupTexts())
    assert.equal("RAID_WARNING", world.chat[1].channel)
    local t = c.Ann:unixTime() - 1
    assert.same({ { at = t, itemId = 16800, itemName = "Arcanist Boots", player = "Cy", boss = "Lucifron",
      awardedBy = "Ann", method = "master" } }, c.Ann:db().awards)
    for _, name in ipairs({ "Ann", "Bo", "Cy", "Di" }) do
      local drop = c[name]:db().drops[id]
      assert.equal("Cy", drop.winner, name)
      assert.equal("Mage", drop.winnerClass, name)
      assert.equal("COUNCIL", drop.reason, name)
      assert.equal("master", drop.method, name)
      assert.equal("Ann", drop.awardedBy, name)
      assert.equal(t, drop.awardedAt, name)
    end
    assert.same({}, c.Bo:db().awards or {})
    assert.is_true(c.Cy:said("You got Arcanist Boots."))
    assert.is_false(c.Bo:said("You got"))
  end)

  it("are announced when the corpse is closed, the winner is not in range, or in combat", function()
    local cases = {
      { "closed", function() world:closeLoot(c.Ann) end, "Cy" },
      { "no such candidate", function() end, "Someone" },
      { "combat", function() c.Ann.fixture.inCombat = true end, "Cy" },
    }
    for _, case in ipairs(cases) do
      world = RaidNight.world()
      c = RaidNight.clients(world)
      lootLucifron(world, c)
      case[2]()
      local ok, method = c.Ann.ns.Loot.award(bootsId(c.Ann), case[3])
      assert.is_true(ok, case[1])
      assert.equal("announce", method, case[1])
      assert.is_nil(world.given, case[1])
    end
  end)

  it("empty the corpse, which then closes; the drop stays the winner's", function()
    lootLucifron(world, c, { 16800 })
    local id = bootsId(c.Ann)
    c.Ann.ns.Loot.award(id, "Cy")
    assert.is_not_nil(c.Ann.ns.Loot.window)
    world:advance(1)
    assert.is_nil(c.Ann.ns.Loot.window)
    local ok, method = c.Ann.ns.Loot.award(id, "Bo")
    assert.is_true(ok)
    assert.equal("announce", method)
    assert.equal(1, #world.given)
  end)

  it("refuse a drop that does not exist or an empty name", function()
    lootLucifron(world, c)
    assert.is_false(c.Ann.ns.Loot.award("nope", "Cy"))
    assert.is_false(c.Ann.ns.Loot.award(bootsId(c.Ann), "  "))
  end)

  it("taken back win over the award everywhere, and an older award message is ignored", function()
    lootLucifron(world, c)
    local id = bootsId(c.Ann)
    c.Ann.ns.Loot.award(id, "Cy")
    world:advance(5)
    assert.is_true(c.Ann.ns.Loot.undo(id))
    world:advance(1)
    assert.same({}, c.Ann:db().awards)
    assert.equal(BOOTS .. ": award to Cy taken back", world:groupTexts()[2])
    for _, name in ipairs({ "Ann", "Bo", "Di" }) do
      local drop = c[name]:db().drops[id]
      assert.is_nil(drop.winner, name)
      assert.is_nil(drop.reason, name)
      assert.equal(c.Ann:unixTime() - 1, drop.awardedAt, name)
    end

    -- The award, arriving late, is older than the undo and changes nothing.
    local stale = table.concat({ "A", id, "Cy", "Mage", "COUNCIL", "master", tostring(c.Ann:unixTime() - 6), "Ann" }, "\t")
    c.Ann.env.C_ChatInfo.SendAddonMessage(PREFIX, stale, "RAID")
    world:advance(1)
    assert.is_nil(c.Bo:db().drops[id].winner)
    assert.is_false(c.Ann.ns.Loot.undo(id))
  end)

  it("give unwanted drops to the disenchanter", function()
    lootLucifron(world, c, { 16800, 16805, 17063 })
    local Loot = c.Ann.ns.Loot
    assert.same({ 16805, 17063 }, itemIds(Loot.unwanted()))
    assert.equal(2, Loot.disenchantUnwanted())
    world:advance(2)
    local byWinner = {}
    for _, given in ipairs(world.given) do byWinner[given.itemId] = given.winner end
    assert.same({ [16805] = "Di", [17063] = "Di" }, byWinner)
    for _, drop in ipairs(dropsOf(c.Bo)) do
      if drop.itemId ~= 16800 then
        assert.equal("Di", drop.winner)
        assert.equal("DISENCHANT", drop.reason)
      end
    end
    assert.same({}, c.Ann:db().awards or {})
    assert.same({}, Loot.unwanted())
  end)
end)

describe("free rolls", function()
  local world, c, Loot, id
  before_each(function()
    world = RaidNight.world()
    c = RaidNight.clients(world)
    lootLucifron(world, c)
    Loot = c.Ann.ns.Loot
    id = bootsId(c.Ann)
  end)

  it("count each player's first 1-100 roll and give ties to the earlier roller", function()
    assert.is_true(Loot.startRoll(id))
    assert.is_false(Loot.startRoll(id))
    world:advance(1)
    assert.equal("Free roll: " .. BOOTS .. " - /roll now (20s)", world:groupTexts()[1])
    local rolls = { { "Bo", 40 }, { "Bo", 99 }, { "Cy", 100, 1, 50 }, { "Di", 77 }, { "Cy", 77 } }
    for _, r in ipairs(rolls) do
      world:roll(r[1], r[2], r[3], r[4])
      world:advance(1)
    end
    assert.same({ name = "Di", value = 77 }, Loot.bestRoll())
    world:advance(13)
    assert.is_not_nil(Loot.roll)
    world:advance(1)
    assert.is_nil(Loot.roll)
    local drop = c.Ann:db().drops[id]
    assert.equal("Di", drop.winner)
    assert.equal("FREE_ROLL", drop.reason)
    assert.same({}, c.Ann:db().awards or {})
    world:advance(1)
    assert.equal("Di", c.Cy:db().drops[id].winner)
  end)

  it("say so when nobody rolled", function()
    Loot.startRoll(id)
    world:advance(21)
    assert.equal("Free roll for " .. BOOTS .. ": nobody rolled", world:groupTexts()[2])
    assert.is_nil(c.Ann:db().drops[id].winner)
  end)

  it("read rolls through the client's own roll format", function()
    world = RaidNight.world({ formats = { RANDOM_ROLL_RESULT = "%s würfelt. Ergebnis: %d (%d-%d)" } })
    c = RaidNight.clients(world)
    lootLucifron(world, c)
    Loot = c.Ann.ns.Loot
    Loot.startRoll(dropsOf(c.Ann)[1].dropId)
    world:roll("Cy", 12)
    world:advance(1)
    assert.same({ name = "Cy", value = 12 }, Loot.bestRoll())
  end)
end)

describe("council suggestions", function()
  it("count from leaders and assistants in a raid, from anyone in a party", function()
    local cases = {
      { "raid, assistant", true, "Bo", 1 },
      { "raid, member", true, "Cy", 0 },
      { "party, member", false, "Cy", 1 },
    }
    for _, case in ipairs(cases) do
      local world = RaidNight.world({ raid = case[2] })
      local c = RaidNight.clients(world)
      lootLucifron(world, c)
      world:advance(1)
      local id = dropsOf(c.Ann)[1].dropId
      c[case[3]].ns.Loot.vote(id, "Cy")
      world:advance(1)
      local counts = c.Ann.ns.Loot.voteCounts(id)
      assert.equal(case[4], counts.cy and counts.cy.count or 0, case[1])
    end
  end)

  it("are withdrawn by suggesting the same candidate again", function()
    local world = RaidNight.world()
    local c = RaidNight.clients(world)
    lootLucifron(world, c)
    world:advance(1)
    local id = dropsOf(c.Ann)[1].dropId
    c.Bo.ns.Loot.vote(id, "Cy")
    world:advance(1)
    assert.same({ cy = { count = 1, voters = { "Bo" } } }, c.Ann.ns.Loot.voteCounts(id))
    assert.equal("Cy", c.Bo.ns.Loot.myVote(id))
    c.Bo.ns.Loot.vote(id, "Cy")
    world:advance(1)
    assert.same({}, c.Ann.ns.Loot.voteCounts(id))
    assert.is_nil(c.Bo.ns.Loot.myVote(id))
  end)
end)

describe("outside a group", function()
  it("nothing is broadcast and announcements are chat lines", function()
    local world = RaidNight.world({ solo = true, members = { { name = "Ann", rank = 0 } } })
    local ann = world:join("Ann", function(f)
      f.db = { drops = { d1 = { dropId = "d1", at = 1718000000, itemId = 16800, itemName = "Arcanist Boots" } } }
    end)
    local Loot = ann.ns.Loot
    assert.is_nil(Loot.masterLooter())
    assert.is_true(Loot.award("d1", "Cy"))
    assert.is_true(Loot.undo("d1"))
    world:advance(5)
    assert.same({}, world.traffic)
    assert.same({}, world.chat)
    assert.is_true(ann:said("|cffff9e1aZestwick:|r " .. BOOTS .. " -> Cy (loot council)"))
    assert.is_true(ann:said("award to Cy taken back"))
  end)
end)

describe("the master looter", function()
  local cases = {
    { "older loot function, in a raid", { lootApi = "older" }, "Bo", "Bo" },
    { "modern loot function, in a raid", { lootApi = "modern" }, "Bo", "Bo" },
    { "older loot function, in a party", { lootApi = "older", raid = false }, "Cy", "Cy" },
    { "modern loot function, oneself", { lootApi = "modern" }, "Ann", "Ann" },
    { "group loot", {}, nil, nil },
  }
  for _, case in ipairs(cases) do
    it("is read from the client: " .. case[1], function()
      local options = case[2]
      options.masterLooter = case[3] or false
      local world = RaidNight.world(options)
      local ann = world:join("Ann")
      assert.equal(case[4], ann.ns.Loot.masterLooter())
      -- Ann leads: she may award exactly when nobody else is master looter.
      assert.equal(case[4] == nil or case[4] == "Ann", ann.ns.Loot.canAward())
    end)
  end
end)

describe("group loot", function()
  it("names the council's first candidate when an item on the list is rolled for", function()
    local world = RaidNight.world({ masterLooter = false })
    local c = RaidNight.clients(world, { "Ann", "Bo" })
    world:groupLoot(16800)
    world:groupLoot(16805)
    world:advance(1)
    for _, name in ipairs({ "Ann", "Bo" }) do
      local lines = {}
      for _, line in ipairs(c[name].chat) do
        if line:find("council for", 1, true) then lines[#lines + 1] = line end
      end
      assert.same({ "|cffff9e1aZestwick:|r council for " .. BOOTS .. ": Cy (BIS)" }, lines)
    end
  end)
end)

describe("announcements", function()
  it("are cut to 255 bytes and go to the raid warning only for leaders and assistants", function()
    local world = RaidNight.world()
    local c = RaidNight.clients(world, { "Ann", "Cy" })
    c.Ann.ns.Loot.announce(("x"):rep(300))
    c.Cy.ns.Loot.announce("from a member")
    world:advance(1)
    assert.equal(255, #world.chat[1].text)
    assert.same({ "RAID_WARNING", "RAID" }, { world.chat[1].channel, world.chat[2].channel })
    local party = RaidNight.world({ raid = false })
    local ann = party:join("Ann")
    ann.ns.Loot.announce("in a party")
    assert.equal("PARTY", party.chat[1].channel)
  end)
end)
