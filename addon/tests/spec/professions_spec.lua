local Client = require("client")
local Fixtures = require("fixtures")

local Games = require("games")

local function loaded(change)
  local game, ns = Games.loaded(change)
  return game, ns.Character
end

local function recipeNames(list)
  local names = {}
  for i, r in ipairs(list or {}) do names[i] = r.name end
  return names
end

local function alchemyWindow(recipes)
  return { base = { professionName = "Alchemy", skillLevel = 300, maxSkillLevel = 300 }, recipes = recipes }
end

describe("profession lines", function()
  it("come from the modern profession list", function()
    local _, Character = loaded()
    assert.same({
      { name = "Alchemy", icon = "trade_alchemy", skill = 300, max = 300 },
      { name = "Herbalism", icon = 136246, skill = 295, max = 300 },
    }, Character.professionLines())
  end)

  it("come from the older skill lines, professions only", function()
    local _, Character = loaded(function(f)
      f.professions = nil
      f.skillLines = {
        { name = "Professions", header = true }, { name = "Alchemy", rank = 150, max = 225 },
        { name = "Swords", rank = 100, max = 300 }, { name = "First Aid", rank = 75, max = 150 },
      }
    end)
    assert.same({ { name = "Alchemy", skill = 150, max = 225 }, { name = "First Aid", skill = 75, max = 150 } },
      Character.professionLines())
  end)

  it("are empty for a character without professions", function()
    local game = Client.new((function()
      local f = Fixtures.druid()
      f.professions = nil
      return f
    end)()):login()
    local p = game:db().characters["Ann-LivingFlame"]
    assert.same({}, p.professions)
    assert.same({}, p.professionDetail)
  end)
end)

describe("reading the profession window", function()
  it("lists learned recipes of the modern window with their own profession", function()
    local _, Character = loaded(function(f)
      f.tradeSkill = {
        base = { professionID = 0 },
        child = { professionName = "Classic Alchemy", parentProfessionName = "Alchemy", skillLevel = 280, maxSkillLevel = 300 },
        recipes = {
          { id = 2330, name = "Minor Healing Potion", itemId = 118, parentProfession = "Alchemy", profession = "Classic Alchemy" },
          { id = 2331, name = "Unlearned Potion", itemId = 119, learned = false },
          { id = 7255, name = "Flask", profession = "Alchemy" },
        },
      }
    end)
    local profession, skill, max, recipes = Character.readOpenRecipes()
    assert.same({ "Classic Alchemy", 280, 300 }, { profession, skill, max })
    assert.same({
      { name = "Minor Healing Potion", spellId = 2330, itemId = 118, profession = "Alchemy" },
      { name = "Flask", spellId = 7255, profession = "Alchemy" },
    }, recipes)
    assert.equal("C_TradeSkillUI", Character.recipeSource)
  end)

  it("falls back to the older rows, skipping headers", function()
    local _, Character = loaded(function(f)
      f.client.modernTradeSkill = true
      f.tradeWindow = {
        line = { "Blacksmithing", 150, 225 },
        rows = {
          { name = "Armor", type = "header" }, { name = "Bracers", type = "subheader" },
          { name = "Copper Bracers", type = "trivial", itemId = 2853, spellId = 2663 },
          { name = "Rough Sharpening Stone", type = "optimal", itemId = 2862 },
        },
      }
    end)
    local profession, skill, max, recipes = Character.readOpenRecipes()
    assert.same({ "Blacksmithing", 150, 225 }, { profession, skill, max })
    assert.same({
      { name = "Copper Bracers", itemId = 2853, spellId = 2663 },
      { name = "Rough Sharpening Stone", itemId = 2862 },
    }, recipes)
    assert.equal("GetTradeSkillInfo", Character.recipeSource)
  end)

  it("stops at 600 rows and 400 recipes", function()
    local function window(headers)
      return function(f)
        local rows = {}
        for i = 1, 700 do rows[i] = { name = "R" .. i, type = (i <= headers) and "header" or "easy", spellId = i } end
        f.tradeWindow = { line = { "Tailoring", 1, 300 }, rows = rows }
      end
    end
    local _, Character = loaded(window(0))
    local _, _, _, recipes = Character.readOpenRecipes()
    assert.equal(400, #recipes)
    _, Character = loaded(window(250))
    _, _, _, recipes = Character.readOpenRecipes()
    assert.equal(350, #recipes)
    assert.equal("R600", recipes[350].name)
  end)

  it("reads the older craft window", function()
    local _, Character = loaded(function(f)
      f.craftWindow = {
        line = { "Enchanting", 250, 300 },
        rows = { { name = "Bracer", type = "header" }, { name = "Enchant Bracer - Stamina", spellId = 13501 } },
      }
    end)
    local profession, skill, max, recipes = Character.readOpenCrafts()
    assert.same({ "Enchanting", 250, 300 }, { profession, skill, max })
    assert.same({ { name = "Enchant Bracer - Stamina", spellId = 13501 } }, recipes)
  end)
end)

describe("saved recipes", function()
  local recipes = {
    { name = "Minor Healing Potion", spellId = 2330, itemId = 118 },
    { name = "Elixir of Lion's Strength", spellId = 2329, itemId = 2454 },
  }

  it("add no duplicates when the same window is read twice", function()
    local game, Character = loaded()
    assert.equal(2, Character.storeRecipes("Alchemy", 300, 300, recipes))
    assert.equal(2, Character.storeRecipes("Alchemy", 300, 300, recipes))
    local saved = game:db().professionDetail["Ann-LivingFlame"].Alchemy
    assert.same({ "Minor Healing Potion", "Elixir of Lion's Strength" }, recipeNames(saved.recipes))
    assert.same({ 300, 300, game:unixTime() }, { saved.skill, saved.max, saved.capturedAt })
  end)

  it("file a recipe of another profession under that profession", function()
    local game, Character = loaded(function(f)
      table.insert(f.professions, { name = "Cooking", skill = 150, max = 225 })
    end)
    local stored = Character.storeRecipes("Classic Alchemy", 250, 300, {
      { name = "Minor Healing Potion", spellId = 2330, itemId = 118 },
      { name = "Spiced Wolf Meat", spellId = 2539, itemId = 2680, profession = "Classic Cooking" },
      { name = "Fishy Thing", spellId = 1, profession = "Fishing" },
    })
    assert.equal(3, stored)
    local mine = game:db().professionDetail["Ann-LivingFlame"]
    assert.same({ "Minor Healing Potion" }, recipeNames(mine.Alchemy.recipes))
    assert.equal(250, mine.Alchemy.skill)
    assert.same({ "Spiced Wolf Meat" }, recipeNames(mine.Cooking.recipes))
    assert.is_nil(mine.Cooking.skill)
    assert.same({ "Fishy Thing" }, recipeNames(mine.Fishing.recipes))
  end)

  it("put new recipes first and keep older ones up to 400", function()
    local game, Character = loaded()
    local old = {}
    for i = 1, 399 do old[i] = { name = "Old " .. i, spellId = 10000 + i } end
    Character.storeRecipes("Alchemy", nil, nil, old)
    Character.storeRecipes("Alchemy", "n/a", 300, {
      { name = "New", spellId = 1 }, { name = "Old 1", spellId = 10001 }, { name = "No Id" }, { name = "No Id" },
    })
    local saved = game:db().professionDetail["Ann-LivingFlame"].Alchemy
    assert.equal(400, #saved.recipes)
    assert.same({ "New", "Old 1", "No Id", "Old 2" }, { unpack(recipeNames(saved.recipes), 1, 4) })
    assert.same({ nil, 300 }, { saved.skill, saved.max })
  end)

  it("clear recipes of the old format once", function()
    local game, Character = loaded(function(f)
      f.db = { professionDetail = { ["Ann-LivingFlame"] = { Alchemy = { "old format" } } } }
    end)
    Character.storeRecipes("Alchemy", 300, 300, { recipes[1] })
    Character.storeRecipes("Herbalism", 295, 300, { { name = "Find Herbs", spellId = 2383 } })
    local db = game:db()
    assert.equal(2, db.recipeFormat)
    assert.same({ "Minor Healing Potion" }, recipeNames(db.professionDetail["Ann-LivingFlame"].Alchemy.recipes))
    assert.same({ "Find Herbs" }, recipeNames(db.professionDetail["Ann-LivingFlame"].Herbalism.recipes))
  end)

  it("store nothing without recipes or a readable player", function()
    local game, Character = loaded()
    assert.equal(0, Character.storeRecipes("Alchemy", 300, 300, {}))
    assert.is_nil(game:db().recipeFormat)
    game.fixture.player.name = nil
    assert.equal(0, Character.storeRecipes("Alchemy", 300, 300, recipes))
  end)

  it("travel in every later profile, per character", function()
    local game = Client.new((function()
      local f = Fixtures.druid()
      f.tradeSkill = alchemyWindow({ { id = 2330, name = "Minor Healing Potion", itemId = 118 } })
      return f
    end)()):login()
    game:advance(11)
    game.fixture.tradeSkill = nil
    game = game:reload()
    game.fixture.player.name = "Bea"
    game:slash("/zw export")
    local db = game:db()
    local ann = db.characters["Ann-LivingFlame"].professionDetail[1]
    assert.same({ "Alchemy", 300, 300 }, { ann.name, ann.skill, ann.max })
    assert.same({ "Minor Healing Potion" }, recipeNames(ann.recipes))
    assert.equal(game.epoch - 1, ann.capturedAt)
    assert.is_nil(db.characters["Bea-LivingFlame"].professionDetail[1].recipes)
  end)
end)

describe("the older profession window while it stays open", function()
  local function blacksmith(f)
    f.tradeWindow = {
      line = { "Blacksmithing", 150, 225 },
      rows = {
        { name = "Armor", type = "header" },
        { name = "Copper Bracers", type = "trivial", itemId = 2853, spellId = 2663 },
        { name = "Weapons", type = "header", collapsed = true },
        { name = "Copper Axe", type = "easy", itemId = 3189, spellId = 2738 },
      },
    }
  end

  local function captures(game)
    local n = 0
    for _, text in ipairs(game:logTexts()) do
      if text:find("^Blacksmithing: %d+ recipes captured") then n = n + 1 end
    end
    return n
  end

  it("captures once per burst, not again for the updates its own reading fires", function()
    local game = Games.loggedIn(blacksmith)
    game:advance(20)
    local before = captures(game)
    game:fire("TRADE_SKILL_SHOW")
    game:advance(30)
    -- the first run and the second pass, nothing more
    assert.equal(before + 2, captures(game))
  end)

  it("reads the rows under a collapsed header and leaves that header collapsed", function()
    local game = Games.loggedIn(blacksmith)
    game:advance(20)
    local names = recipeNames(game:db().professionDetail["Ann-LivingFlame"].Blacksmithing.recipes)
    table.sort(names)
    assert.same({ "Copper Axe", "Copper Bracers" }, names)
    assert.is_true(game.fixture.tradeWindow.rows[3].collapsed)
    assert.is_nil(game.fixture.tradeWindow.rows[1].collapsed)
  end)
end)
