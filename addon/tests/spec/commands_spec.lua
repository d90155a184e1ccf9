local Client = require("client")
local Fixtures = require("fixtures")
local Games = require("games")

-- A logged-in client whose window records the pages it is asked to open.
local function withWindow(change)
  local game = Games.loggedIn(change)
  local opened = {}
  game.ns.openMain = function(page) opened[#opened + 1] = page or "(last page)" end
  return game, opened
end

local function lastLine(game)
  return game.chat[#game.chat]
end

describe("slash commands", function()
  it("registers /zw and /zestwick", function()
    local game = withWindow()
    assert.equal("/zw", game.env.SLASH_ZESTWICK1)
    assert.equal("/zestwick", game.env.SLASH_ZESTWICK2)
    assert.is_function(game.env.SlashCmdList.ZESTWICK)
  end)

  it("opens the window on its last page for /zw alone", function()
    local game, opened = withWindow()
    game:slash("/zw")
    game.env.SlashCmdList.ZESTWICK("   ")
    assert.same({ "(last page)", "(last page)" }, opened)
  end)

  it("opens the status page for an unknown word", function()
    local game, opened = withWindow()
    game:slash("/zw frobnicate now")
    assert.same({ "status" }, opened)
  end)

  it("reads the command word case-insensitively and the line trimmed", function()
    local game = withWindow()
    game.env.SlashCmdList.ZESTWICK("  GUILD  ")
    game:advance(1)
    assert.equal("|cffff9e1aZestwick:|r guild roster captured (3 members). /reload to sync it.", lastLine(game))
    game:slash("/ZESTWICK Guild")
    assert.equal("|cffff9e1aZestwick:|r guild roster captured (3 members). /reload to sync it.", lastLine(game))
  end)

  it("opens the page of each page command", function()
    local cases = {
      raidnight = "raidnight", night = "raidnight", invite = "raidnight",
      council = "council", lc = "council", loot = "council",
      history = "history", raids = "history", bis = "bis", wishlist = "wishlist", wish = "wishlist", log = "log",
    }
    for word, page in pairs(cases) do
      local game, opened = withWindow()
      game:slash("/zw " .. word)
      assert.same({ page }, opened, word)
    end
  end)

  it("opens the real window on the page asked for", function()
    local game = Client.new(Fixtures.druid()):login()
    game:slash("/zw")
    assert.is_true(game:frameNamed("ZestwickmainFrame"):IsShown())
    assert.equal("assignments", game.ns.mainFrame.activePage)
    game:slash("/zw wishlist")
    assert.equal("wishlist", game.ns.mainFrame.activePage)
  end)

  it("captures the character with an export code for /zw export", function()
    local game, opened = withWindow()
    game:advance(60)
    game:slash("/zw export")
    local db = game:db()
    assert.same({ "export" }, opened)
    assert.equal("|cffff9e1aZestwick:|r profile captured. /reload to sync through the companion app.", lastLine(game))
    assert.truthy(db.lastCode:find("^ZW1:"))
    assert.equal(game:unixTime(), db.lastExportAt)
    assert.equal("Ann", db.lastExportName)
    assert.equal(game:unixTime(), db.characters["Ann-LivingFlame"].capturedAt)
  end)

  it("explains when no profile can be read", function()
    local game, opened = withWindow()
    game.fixture.player.name = nil
    game:slash("/zw sync")
    assert.same({}, opened)
    assert.equal("|cffff9e1aZestwick:|r could not read this character (secret values?). Try again out of combat.",
      lastLine(game))
  end)

  it("reports a missing guild roster", function()
    local game = withWindow(function(f) f.guild = nil end)
    game:slash("/zw guild")
    assert.equal("|cffff9e1aZestwick:|r no guild roster available.", lastLine(game))
  end)

  it("explains how the data file is read", function()
    for _, word in ipairs({ "refresh", "inbox" }) do
      local game = withWindow()
      game:slash("/zw " .. word)
      assert.equal("|cffff9e1aZestwick:|r the data file is read when the UI loads - type /reload to apply the latest sync.",
        lastLine(game))
    end
  end)

  it("prints the status line and opens the status page", function()
    local game, opened = withWindow(function(f)
      f.db = { dataFileAt = 1718000000 - 7200, inbox = { items = { { id = "a", kind = "BIS" }, { id = "b", kind = "BIS" } } } }
    end)
    game:slash("/zw status")
    assert.same({ "status" }, opened)
    assert.equal("|cffff9e1aZestwick|r v0.18.2  ·  2 inbox  ·  protocol 1  ·  synced 2h ago", lastLine(game))
  end)

  it("shows and hides the minimap button", function()
    local game = withWindow()
    local button = game:frameNamed("ZestwickMinimapButton")
    game:slash("/zw minimap")
    assert.is_false(button:IsShown())
    assert.is_true(game:db().settings.minimapHidden)
    assert.equal("|cffff9e1aZestwick:|r Minimap icon hidden.", lastLine(game))
    game:slash("/zw minimap")
    assert.is_true(button:IsShown())
    assert.is_nil(game:db().settings.minimapHidden)
    assert.equal("|cffff9e1aZestwick:|r Minimap icon shown.", lastLine(game))
  end)

  it("prints the minimap button's diagnostics", function()
    local game = withWindow()
    local first = #game.chat + 1
    game:slash("/zw icon")
    local text = table.concat(game:chatSince(first), "\n")
    assert.truthy(text:find("minimap: yes, button: yes", 1, true))
    assert.truthy(text:find("strata: MEDIUM, level: 8", 1, true))
    assert.truthy(text:find("angle: 200", 1, true))
  end)

  it("contains an error inside a command", function()
    local game = withWindow()
    game.ns.captureGuild = function() error("roster exploded") end
    game:slash("/zw guild")
    assert.equal("|cffff9e1aZestwick:|r that command hit an error - see /zw log.", lastLine(game))
    assert.truthy(game:logTexts()[1]:find("command guild failed: .*roster exploded"))
  end)
end)

describe("/zw debug", function()
  local function debugLines(game, line)
    local first = #game.chat + 1
    game:slash(line)
    return game:chatSince(first)
  end

  it("prints the usage for an unknown or missing topic", function()
    local game = withWindow()
    local usage = "|cffff9e1aZestwick debug:|r usage: /zw debug talents | /zw debug professions | /zw debug gear | /zw debug api"
    assert.same({ usage }, debugLines(game, "/zw debug"))
    assert.same({ usage }, debugLines(game, "/zw debug weather"))
  end)

  it("describes the talent trees", function()
    local lines = debugLines(withWindow(), "/zw debug TALENTS")
    assert.equal("|cffff9e1aZestwick debug:|r talent interface: 3 tabs, 23 points", lines[1])
    assert.equal("|cffff9e1aZestwick debug:|r Feral Combat: 11 points, 3 talents, 3 learned, icon ability_racial_bearform",
      lines[3])
    assert.equal("|cffff9e1aZestwick debug:|r first talent: Improved Wrath, tier 1, column 1, rank 0/5", lines[5])
  end)

  it("lists enchanted and socketed gear", function()
    local lines = debugLines(withWindow(), "/zw debug enchants")
    assert.equal(3, #lines)
    assert.equal("|cffff9e1aZestwick debug:|r CHEST Stormrage Chestguard: enchant 1891 (+4 All Stats), gems 23094, 23101",
      lines[2])
  end)

  it("reads the open profession window and lists the lines", function()
    local game = withWindow(function(f)
      f.tradeSkill = {
        base = { professionName = "Alchemy", skillLevel = 300, maxSkillLevel = 300 },
        recipes = { { id = 2330, name = "Minor Healing Potion", itemId = 118 } },
      }
    end)
    local lines = debugLines(game, "/zw debug recipes")
    assert.equal("|cffff9e1aZestwick debug:|r recipe interface: C_TradeSkillUI, open window: Alchemy, 1 recipes stored",
      lines[1])
    assert.equal("|cffff9e1aZestwick debug:|r Alchemy 300/300: 1 recipes", lines[2])
    assert.equal("|cffff9e1aZestwick debug:|r Herbalism 295/300: 0 recipes", lines[3])
  end)

  it("tells which client functions exist", function()
    local lines = debugLines(withWindow(), "/zw debug api")
    local text = table.concat(lines, "\n")
    assert.truthy(text:find("GetNumTalentTabs: 3", 1, true))
    assert.truthy(text:find("C_Traits.GetConfigInfo: missing", 1, true))
    assert.truthy(text:find("GetProfessions: 1, 2", 1, true))
  end)
end)
