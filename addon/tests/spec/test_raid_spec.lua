-- The pretend raid: a catalog instance run boss by boss with made-up drops,
-- councils, suggestions and rolls, and nothing saved, announced or sent.
local RaidNight = require("raid_night")

local PREFIX = "ZWLOOT"
local BASE_REASONS = {
  BIS = true, Upgrade = true, ["Wishlist P1"] = true, ["Wishlist P2"] = true, Offspec = true,
  ["BIS, 3 raids waiting"] = true,
}

-- Ann in a real raid with Bo, so anything sent or said would show.
local function officer(change)
  local world = RaidNight.world()
  local ann = world:join("Ann", function(f)
    f.db = { inbox = RaidNight.inbox() }
    if change then change(f) end
  end)
  world:join("Bo")
  world:advance(1)
  return world, ann
end

local function dropCount(ann)
  local n = 0
  for _ in pairs(ann.ns.Loot.all()) do n = n + 1 end
  return n
end

describe("the pretend raid", function()
  it("runs the catalog's first instance to its last boss and saves nothing", function()
    for seed = 1, 12 do
      math.randomseed(seed)
      local world, ann = officer()
      local Loot = ann.ns.Loot
      local first = #ann.chat + 1
      ann:slash("/zw test")
      ann:slash("/zw test molten")
      local lines = ann:chatSince(first)
      assert.equal("|cffff9e1aZestwick:|r The Deadmines has no bosses in the loot catalog.", lines[1])
      assert.equal("|cffff9e1aZestwick:|r Molten Core with 3 raiders from your guild. Nothing is saved, announced or synced.",
        lines[2])

      local bosses = { { "Lucifron", { 16800, 16805, 17063 } }, { "Magmadar", { 16817 } },
        { "Ragnaros", { 17204, 17063 } } }
      local dropped = 0
      for i, boss in ipairs(bosses) do
        if i > 1 then ann.ns.TestRaid.nextBoss() end
        local line = ann.chat[#ann.chat]
        local k = tonumber(line:match("^|cffff9e1aZestwick:|r " .. boss[1] .. " is dead %(" .. i .. "/3%) %- (%d) item%(s%) dropped%.$"))
        assert.truthy(k, line)
        assert.is_true(k == 2 or k == 3, line)
        dropped = dropped + k
        assert.equal(dropped, dropCount(ann))
        local allowed = {}
        for _, id in ipairs(boss[2]) do allowed[id] = true end
        for _, entry in ipairs(Loot.test.window) do
          assert.is_true(allowed[entry.itemId], boss[1] .. " " .. entry.itemId)
          local drop = Loot.all()[entry.dropId]
          assert.truthy(drop.dropId:match("^t%d+%x%x%x%x[0-2]$"), drop.dropId)
          assert.equal(boss[1], drop.boss)
        end
      end
      assert.equal("Test raid: Molten Core, boss 3/3", ann.ns.TestRaid.progress())
      assert.is_false(ann.ns.TestRaid.nextBoss())
      assert.equal("|cffff9e1aZestwick:|r that was the last boss - End test on the Loot page (or /zw test end).",
        ann.chat[#ann.chat])

      -- Awards, undo and a roll stay inside the pretend raid.
      local some = Loot.test.window[1].dropId
      assert.is_true(Loot.award(some, "Bo"))
      assert.is_true(Loot.undo(some))
      assert.is_true(Loot.startRoll(some))
      world:advance(21)
      local drop = Loot.all()[some]
      assert.is_true(drop.winner == "Bo" or drop.winner == "Cy", seed)
      assert.equal("FREE_ROLL", drop.reason)
      assert.is_true(ann:said("|cffe4c455[test raid]|r Free roll: "))
      assert.is_true(ann:said("|cffe4c455[test raid]|r |cff"))

      world:openCorpse(ann, RaidNight.corpse("Creature-real", { 16800 }))
      assert.is_nil(Loot.window)

      ann:slash("/zw test end")
      assert.equal("|cffff9e1aZestwick:|r ended.", ann.chat[#ann.chat])
      assert.is_nil(Loot.test)
      assert.same({}, world.traffic)
      assert.same({}, world.chat)
      local saved = ann:logout()
      assert.is_nil(saved:find('["drops"]', 1, true))
      assert.is_nil(saved:find('["awards"]', 1, true))
      assert.same({}, world:messages(PREFIX))
    end
  end)

  it("makes up each item's council once, in the ranges it should", function()
    for seed = 1, 12 do
      math.randomseed(seed)
      local world, ann = officer(function(f)
        f.guild.members = {}
        for i = 1, 30 do f.guild.members[i] = { name = "Raider" .. i .. "-Realm", className = "Mage" } end
        f.guild.count = 30
      end)
      ann:slash("/zw test molten")
      assert.equal(20, #ann.ns.Loot.test.roster)
      ann.ns.TestRaid.nextBoss()
      ann.ns.TestRaid.nextBoss()
      local seen = {}
      for _, item in ipairs(ann.ns.Loot.council().items) do
        assert.is_nil(seen[item.itemId], "council twice for " .. item.itemId)
        seen[item.itemId] = true
        assert.is_true(#item.candidates <= 3)
        for i, cand in ipairs(item.candidates) do
          local base, pct = cand.reason:match("^(.-), (%d+)%% attendance$")
          assert.is_true(BASE_REASONS[base], cand.reason)
          assert.is_true(tonumber(pct) >= 60 and tonumber(pct) <= 100, cand.reason)
          assert.is_nil(cand.name:find("-", 1, true))
          assert.is_true(i == 1 or not cand.picked)
        end
      end

      -- A pretend officer suggests someone within 3 to 7 seconds.
      local suggested = function()
        for _, votes in pairs(ann.ns.Loot.votes) do
          if next(votes) then return true end
        end
        return false
      end
      world:advance(2.9)
      assert.is_false(suggested())
      world:advance(4.2)
      assert.is_true(suggested())
    end
  end)

  it("says when the guild roster is missing, and when the catalog has no such instance", function()
    local _, ann = officer(function(f) f.guild = nil end)
    ann:slash("/zw test nowhere")
    assert.equal("|cffff9e1aZestwick:|r No 'nowhere' in the loot catalog. Sync the Companion, then /reload.",
      ann.chat[#ann.chat])
    ann:slash("/zw test MOLTEN")
    assert.is_true(ann:said("Molten Core with 1 raiders from your guild."))
    assert.is_true(ann:said("no guild roster captured yet - open the guild panel or /zw guild for real names."))
  end)

  it("ends a running pretend raid quietly when a new one starts", function()
    local _, ann = officer()
    ann:slash("/zw test molten")
    ann.ns.Loot.vote(ann.ns.Loot.test.window[1].dropId, "Bo")
    ann:slash("/zw test molten")
    assert.is_false(ann:said("ended."))
    assert.same({}, ann.ns.Loot.votes)
    assert.equal(1, ann.ns.Loot.test.index)
  end)
end)
