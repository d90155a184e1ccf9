-- The raid's addons at a live realm's limits: addon messages throttled per
-- prefix (a burst, then about one a second, refused sends answered with the
-- throttle result) and group chat dropped beyond its rate. Nothing the
-- master looter or the council sends may be lost to them.
local World = require("raid_world")
local RaidNight = require("raid_night")

local PREFIX = "ZWLOOT"

local function count(list, fn)
  local n = 0
  for _, v in ipairs(list) do
    if fn(v) then n = n + 1 end
  end
  return n
end

local function dropsOf(client)
  local list = {}
  for _, drop in pairs(client:db().drops or {}) do list[#list + 1] = drop end
  return list
end

describe("addon messages under the per-prefix throttle", function()
  it("all reach the raid when the master looter records more drops than the burst allows", function()
    local world = RaidNight.world()
    local c = RaidNight.clients(world, { "Ann", "Bo", "Cy" })
    world:kill(663, "Lucifron")
    -- Three corpses looted back to back: 15 drops in a few seconds.
    local items = { 16800, 16805, 17063, 17204, 16800 }
    for i = 1, 3 do
      world:openCorpse(c.Ann, RaidNight.corpse("Creature-0-1-409-0-1211" .. i, items))
      world:closeLoot(c.Ann)
      world:advance(0.5)
    end
    world:advance(30)
    assert.is_true(#world.refused > 0, "the throttle never refused a send")
    assert.equal(15, #world:messages(PREFIX))
    for _, name in ipairs({ "Bo", "Cy" }) do assert.equal(15, #dropsOf(c[name]), name) end
    assert.same({}, c.Ann.ns.Comms.queue)
  end)

  it("goes out again after each kind of refusal the client answers", function()
    local cases = {
      { "the throttle result", 3 }, { "false from an older client", false }, { "an error", "raise" },
    }
    for _, case in ipairs(cases) do
      local world = RaidNight.world()
      local c = RaidNight.clients(world, { "Ann", "Bo" })
      local chat = c.Ann.env.C_ChatInfo
      local realSend, refusals = chat.SendAddonMessage, 0
      chat.SendAddonMessage = function(...)
        if refusals < 3 then
          refusals = refusals + 1
          if case[2] == "raise" then error("client busy") end
          return case[2]
        end
        return realSend(...)
      end
      world:openCorpse(c.Ann, RaidNight.corpse("Creature-1", { 16800 }))
      world:advance(2.5)
      assert.equal(0, #world:messages(PREFIX), case[1])
      world:advance(1)
      assert.equal(1, #world:messages(PREFIX), case[1])
      assert.equal(1, #dropsOf(c.Bo), case[1])
    end
  end)
end)

describe("a raid of 40 with a loot council of 5", function()
  local COUNCIL = { "Ann", "Bo", "Cy", "Di", "Ed" }

  -- 40 members: Ann leads and is master looter, four assistants sit on the
  -- council with her, 35 raiders.
  local function members()
    local list = {}
    local classes = { "WARRIOR", "MAGE", "PRIEST", "ROGUE", "DRUID", "HUNTER", "WARLOCK", "PALADIN" }
    for i, name in ipairs(COUNCIL) do
      list[i] = { name = name, classFile = classes[i], rank = i == 1 and 2 or 1 }
    end
    local letters = "abcdefghijklmnopqrstuvwxyz"
    for i = 1, 35 do
      local a, b = math.floor((i - 1) / 26) + 1, (i - 1) % 26 + 1
      list[#list + 1] = { name = "R" .. letters:sub(a, a) .. letters:sub(b, b), classFile = classes[i % 8 + 1] }
    end
    return list
  end

  local ITEMS = {
    [16800] = { name = "Arcanist Boots", quality = 4 }, [16805] = { name = "Felheart Gloves", quality = 4 },
    [17063] = { name = "Band of Accuria", quality = 4 }, [17204] = { name = "Eye of Sulfuras", quality = 5 },
    [16817] = { name = "Prophecy Sash", quality = 4 }, [18814] = { name = "Choker of the Fire Lord", quality = 4 },
  }

  local function inbox()
    local box = RaidNight.inbox()
    box.items[3].payload.items = {
      { itemId = 16800, itemName = "Arcanist Boots", candidates = {
        { name = "Raa", reason = "BIS" }, { name = "Rab", reason = "Upgrade" } } },
      { itemId = 16805, itemName = "Felheart Gloves", candidates = { { name = "Rac", reason = "BIS" } } },
      { itemId = 17063, itemName = "Band of Accuria", candidates = {
        { name = "Rad", reason = "Wishlist P1" }, { name = "Rae", reason = "Upgrade" } } },
      { itemId = 17204, itemName = "Eye of Sulfuras", candidates = { { name = "Raf", reason = "BIS" } } },
    }
    return box
  end

  it("plays a whole award round: drops, suggestions, top picks, awards, an undo and the disenchanter", function()
    local world = World.new({ members = members(), masterLooter = "Ann", items = ITEMS })
    local c = {}
    for _, m in ipairs(world.members) do
      c[m.name] = world:join(m.name, function(f) f.db = { inbox = inbox() } end)
    end
    world:advance(1)
    local ann = c.Ann
    world:kill(672, "Ragnaros")
    local boss = RaidNight.corpse("Creature-0-1-409-0-11502", { 16800, 16805, 17063, 17204, 16817, 18814 })
    world:openCorpse(ann, boss)
    local byItem = {}
    for _, drop in ipairs(ann.ns.Loot.recent(60)) do byItem[drop.itemId] = drop.dropId end
    -- She suggests at once, then loots the trash pack beside the boss: more
    -- messages in two seconds than the throttle lets through.
    local picks = { [16800] = "Rab", [16805] = "Rac", [17063] = "Rad", [17204] = "Raf" }
    for itemId, candidate in pairs(picks) do ann.ns.Loot.vote(byItem[itemId], candidate) end
    world:closeLoot(ann)
    world:advance(0.5)
    world:openCorpse(ann, RaidNight.corpse("Creature-0-1-409-0-11666", { 16817, 18814, 16817 }))
    world:closeLoot(ann)
    world:advance(2)

    -- The rest of the council reads the list and suggests, seconds apart.
    for i = 2, #COUNCIL do
      world:advance(1 + i * 0.7)
      for itemId, candidate in pairs(picks) do c[COUNCIL[i]].ns.Loot.vote(byItem[itemId], candidate) end
    end
    world:advance(5)
    for _, name in ipairs(COUNCIL) do
      for itemId, candidate in pairs(picks) do
        assert.equal(5, c[name].ns.Loot.voteCounts(byItem[itemId])[candidate:lower()].count, name .. " " .. itemId)
      end
    end

    -- Back at the boss, the master looter posts the top picks, then hands
    -- out as fast as she clicks: the four council items, an undo and a
    -- re-award, the rest to the disenchanter.
    world:openCorpse(ann, boss)
    ann.ns.LootPage.announceTopPicks()
    for itemId, candidate in pairs(picks) do
      ann.ns.Loot.award(byItem[itemId], candidate)
      world:advance(0.3)
    end
    ann.ns.Loot.undo(byItem[16800])
    ann.ns.Loot.award(byItem[16800], "Raa")
    assert.equal(2, ann.ns.LootPage.disenchantUnwanted())
    world:advance(60)

    -- Every raider's addon agrees on every winner, and each winner was told.
    local winners = { [16800] = "Raa", [16805] = "Rac", [17063] = "Rad", [17204] = "Raf", [16817] = "Di",
      [18814] = "Di" }
    for _, m in ipairs(world.members) do
      local client = c[m.name]
      assert.equal(9, #dropsOf(client), m.name)
      for itemId, winner in pairs(winners) do
        assert.equal(winner, client:db().drops[byItem[itemId]].winner, m.name .. " " .. itemId)
      end
    end
    for _, name in ipairs({ "Raa", "Rac", "Rad", "Raf" }) do
      local toasts = count(c[name].chat, function(line) return line:find("You got ", 1, true) ~= nil end)
      assert.is_true(toasts >= 1, name)
    end

    -- Nothing was lost to the limits: every addon message was delivered and
    -- every announcement reached the raid, in order.
    assert.is_true(#world.refused > 0, "the throttle never refused a send")
    assert.same({}, ann.ns.Comms.queue)
    assert.same({}, world.droppedChat)
    local texts = world:groupTexts()
    assert.equal(4 + 4 + 2 + 2, #texts)
    assert.truthy(texts[#texts - 3]:find("award to Rab taken back", 1, true))
    -- Ann sent 9 drops, 4 suggestions and 8 awards (an undo among them).
    assert.equal(9 + 4 + 8, count(world:messages(PREFIX), function(m) return m.from == "Ann" end))
  end)
end)
