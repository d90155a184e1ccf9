local Client = require("client")
local Fixtures = require("fixtures")

local node = Fixtures.node

local function capture(change)
  local _, ns = require("games").loaded(change)
  return ns.Character.captureTalents()
end

local function traits(nodes, fields, player)
  return function(f)
    f.talents = { traits = { configId = 7, name = "Druid", treeIds = { 1 }, nodes = nodes } }
    for k, v in pairs(fields or {}) do f.talents.traits[k] = v end
    for k, v in pairs(player or {}) do f.player[k] = v end
  end
end

local function names(build)
  local list = {}
  for i, tree in ipairs(build.trees) do list[i] = tree.name end
  return list
end

local function positions(tree)
  local list = {}
  for i, t in ipairs(tree.talents) do list[i] = { t.name, t.tier, t.column } end
  return list
end

describe("tab-based talents", function()
  it("reads every tab with icons, ranks and points", function()
    local build, source = capture()
    assert.equal("3 tabs, 23 points", source)
    assert.same({ "Balance", "Feral Combat", "Restoration" }, names(build))
    assert.equal("0/11/12", build.summary)
    assert.equal(23, build.total)
    local resto = build.trees[3]
    assert.equal("spell_nature_healingtouch", resto.icon)
    assert.same({ name = "Swiftmend", icon = "inv_relics_idolofrejuvenation", tier = 7, column = 2, rank = 1, maxRank = 1 },
      resto.talents[4])
  end)

  it("reads a client that puts ids first", function()
    local build = capture(function(f)
      f.talents.tabs = {
        { info = { 283, "Balance", "Spells of nature", 136096, 0, "DruidBalance" },
          talents = { { 762, "Starlight Wrath", 136006, 1, 2, 3, 5 } } },
        { info = { 281, "", "Feral", "Interface\\Icons\\Ability_Racial_BearForm" }, talents = {} },
      }
    end)
    assert.same({ "Balance", "Feral" }, names(build))
    assert.equal(136096, build.trees[1].icon)
    assert.equal("ability_racial_bearform", build.trees[2].icon)
    assert.same({ name = "Starlight Wrath", icon = 136006, tier = 1, column = 2, rank = 3, maxRank = 5 },
      build.trees[1].talents[1])
    assert.equal("3/0", build.summary)
  end)

  it("skips talents without a name or position and fills missing ranks", function()
    local build = capture(function(f)
      f.talents.tabs = { { info = {}, talents = {
        { nil, "icon", 1, 1, 1, 1 },
        { "No Tier", "icon", "one", 1, 1, 1 },
        { "No Ranks", "icon", 2, 3 },
        { "Only Rank", "icon", 3, 1, 2 },
      } } }
    end)
    assert.equal("Tree 1", build.trees[1].name)
    assert.same({ name = "No Ranks", icon = "icon", tier = 2, column = 3, rank = 0, maxRank = 0 }, build.trees[1].talents[1])
    assert.same({ "Only Rank", 2, 2 },
      { build.trees[1].talents[2].name, build.trees[1].talents[2].rank, build.trees[1].talents[2].maxRank })
    assert.equal(2, build.total)
  end)

  it("stops at four trees of forty talents", function()
    local build = capture(function(f)
      local tabs = {}
      for t = 1, 5 do
        local talents = {}
        for i = 1, 45 do talents[i] = { "T" .. i, "icon", i, 1, 1, 1 } end
        tabs[t] = { info = { "Tab " .. t }, talents = talents }
      end
      f.talents.tabs = tabs
    end)
    assert.equal(4, #build.trees)
    assert.equal(40, #build.trees[4].talents)
    assert.equal("40/40/40/40", build.summary)
  end)
end)

describe("node-based talents", function()
  it("splits one trait tree of a known class into its classic trees by columns", function()
    local fixture = Fixtures.traitDruid()
    local game = Client.new(fixture)
    game:loadAddon()
    local build, source = game.ns.Character.captureTalents()
    assert.equal("C_Traits config 7, 8 nodes (0 strays dropped), 3 trees by columns, 24 points", source)
    assert.same({ "Balance", "Feral Combat", "Restoration" }, names(build))
    assert.equal("8/6/10", build.summary)
    assert.same({ { "Talent 1", 1, 1 }, { "Talent 3", 1, 2 }, { "Talent 2", 2, 1 } }, positions(build.trees[1]))
    assert.same({ { "Talent 11", 1, 1 }, { "Talent 12", 2, 2 } }, positions(build.trees[2]))
    local first = build.trees[1].talents[1]
    assert.same({ 9001, "talent_1", true, 0, 0, 5, 5 },
      { first.spellId, first.icon, first.available, first.x, first.y, first.rank, first.maxRank })
    assert.is_nil(build.trees[1].icon)
    assert.same({ tier = 1, column = 1 }, build.trees[1].talents[3].prereq)
    assert.same({ tier = 1, column = 1 }, build.trees[3].talents[2].prereq)
    assert.is_false(build.trees[3].talents[3].available)
  end)

  it("drops a stray unlearned node far from the grid without stretching the step", function()
    local fixture = Fixtures.traitDruid()
    table.insert(fixture.talents.traits.nodes, node(99, 20000, 20000, 0))
    local game = Client.new(fixture)
    game:loadAddon()
    local build, source = game.ns.Character.captureTalents()
    assert.equal("C_Traits config 7, 8 nodes (1 strays dropped), 3 trees by columns, 24 points", source)
    assert.same({ { "Talent 21", 1, 1 }, { "Talent 22", 2, 1 }, { "Talent 23", 3, 2 } }, positions(build.trees[3]))
  end)

  it("keeps a learned node far from the grid", function()
    local fixture = Fixtures.traitDruid()
    table.insert(fixture.talents.traits.nodes, node(99, 6600, 9000, 1))
    local game = Client.new(fixture)
    game:loadAddon()
    local build = game.ns.Character.captureTalents()
    assert.same({ "Talent 99", 12, 2 }, positions(build.trees[3])[4])
  end)

  it("splits a single tree of an unknown class at every gap wider than 1.5 steps", function()
    local build, source = capture(traits({
      node(1, 0, 0, 1), node(2, 600, 600, 1),
      node(3, 2400, 0, 1),
      node(4, 4200, 0, 1), node(5, 4800, 600, 1),
      node(6, 6600, 0, 1), node(7, 7500, 0, 1),
    }, nil, { classFile = "DEATHKNIGHT", className = "Death Knight" }))
    assert.equal("C_Traits config 7, 7 nodes (0 strays dropped), 4 trees by columns, 7 points", source)
    assert.same({ "Tree 1", "Tree 2", "Tree 3", "Tree 4" }, names(build))
    assert.same({ { "Talent 4", 1, 1 }, { "Talent 5", 2, 2 } }, positions(build.trees[3]))
    assert.same({ { "Talent 6", 1, 1 }, { "Talent 7", 1, 3 } }, positions(build.trees[4]))
  end)

  it("takes only the widest gaps for a class with three trees", function()
    local build = capture(traits({
      node(1, 0, 0, 1), node(2, 600, 600, 1),
      node(3, 2400, 0, 1),
      node(4, 5000, 0, 1), node(5, 5600, 600, 1),
      node(6, 7000, 0, 1),
    }))
    assert.same({ "Balance", "Feral Combat", "Restoration" }, names(build))
    assert.same({ { "Talent 1", 1, 1 }, { "Talent 2", 2, 2 } }, positions(build.trees[1]))
    assert.same({ { "Talent 4", 1, 1 }, { "Talent 6", 1, 4 }, { "Talent 5", 2, 2 } }, positions(build.trees[3]))
  end)

  it("groups by sub-tree, named by the client when it can", function()
    local build, source = capture(traits({
      node(1, 5000, 0, 2, { subTreeId = 20 }), node(2, 0, 0, 3, { subTreeId = 10 }),
      node(3, 600, 600, 1, { subTreeId = 10 }),
    }, { subTrees = { [10] = "Keeper of the Grove" } }))
    assert.equal("C_Traits config 7, 3 nodes (0 strays dropped), 2 trees by sub-tree, 6 points", source)
    assert.same({ "Keeper of the Grove", "Feral Combat" }, names(build))
    assert.equal("4/2", build.summary)
  end)

  it("groups by trait tree when there are several", function()
    local build, source = capture(traits({
      node(1, 600, 0, 2, { tree = 2 }), node(2, 0, 0, 3, { tree = 1 }),
    }, { treeIds = { 1, 2 } }))
    assert.equal("C_Traits config 7, 2 nodes (0 strays dropped), 2 trees by tree, 5 points", source)
    assert.same({ { "Talent 2", 1, 1 } }, positions(build.trees[1]))
  end)

  it("snaps near positions to one slot and keeps empty rows and columns", function()
    local build = capture(traits({
      node(1, 0, 0, 1), node(2, 590, 10, 1), node(3, 1210, 1790, 9, { maxRanks = 3 }),
    }))
    local tree = build.trees[1]
    assert.same({ { "Talent 1", 1, 1 }, { "Talent 2", 1, 2 }, { "Talent 3", 4, 3 } }, positions(tree))
    assert.same({ 3, 3 }, { tree.talents[3].rank, tree.talents[3].maxRank })
  end)

  it("reads names from the older spell function and the definition's override", function()
    local build = capture(function(f)
      f.client.modernSpell = false
      traits({ node(1, 0, 0, 1, { overrideName = "Renamed" }), node(2, 600, 0, 1), node(3, 0, 600, 1, { visible = false }) })(f)
    end)
    assert.same({ { "Renamed", 1, 1 }, { "Talent 2", 1, 2 } }, positions(build.trees[1]))
  end)

  describe("without a usable configuration", function()
    local cases = {
      { "no trait interface", function(f) f.talents = nil end, "no C_Traits" },
      { "no active configuration", traits({}, { configId = false }), "no active config" },
      { "a configuration without trees", traits({}, { treeIds = {} }), "config has no trees" },
      { "trees without visible nodes", traits({ node(1, 0, 0, 1, { visible = false }) }), "config 7: 1 trees, 0 nodes" },
    }
    for _, case in ipairs(cases) do
      it("has no build for " .. case[1], function()
        local build, source = capture(case[2])
        assert.is_nil(build)
        assert.equal(case[3], source)
      end)
    end
  end)
end)
