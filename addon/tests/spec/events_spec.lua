local Fixtures = require("fixtures")
local Secrets = require("secrets")

local newGame = require("games").druid

local function count(list, value)
  local n = 0
  for _, v in ipairs(list) do
    if v == value then n = n + 1 end
  end
  return n
end

-- How many chat lines contain `text`.
local function chatCount(game, text)
  local n = 0
  for _, line in ipairs(game.chat) do
    if line:find(text, 1, true) then n = n + 1 end
  end
  return n
end

local function profile(game)
  return game:db().characters["Ann-LivingFlame"]
end

describe("the login sequence", function()
  it("records the version, captures the character and the guild, and logs the load", function()
    local game = newGame():login()
    assert.is_nil(game:db().guild)
    game:advance(0.5)
    local db = game:db()
    assert.equal("0.18.2", db.addonVersion)
    assert.equal(1, db.protocol)
    assert.equal("Ann", profile(game).name)
    assert.equal(game.epoch, db.lastCaptureAt)
    assert.equal(3, #db.guild.members)
    assert.same({ "|cffff9e1aZestwick:|r guild roster captured (3 members). /reload to sync it." }, game.chat)
    assert.same({ "loaded v0.18.2 | inbox empty" }, game:logTexts())
  end)

  it("summarises the inbox by kind", function()
    local game = newGame(function(f)
      f.db = { inbox = { items = {
        { id = "1", kind = "BIS" }, { id = "2", kind = "ASSIGNMENTS" }, { id = "3", kind = "BIS" }, "junk",
      } } }
    end):login()
    assert.equal("loaded v0.18.2 | ASSIGNMENTS:1 BIS:2", game:logTexts()[1])
  end)

  it("leaves a guild roster younger than an hour alone", function()
    local recent = { at = 1718000000 - 3500, count = 1, members = { { name = "Old" } } }
    local game = newGame(function(f) f.db = { guild = recent } end):login()
    assert.equal("Old", game:db().guild.members[1].name)
    assert.same({}, game.chat)
    local stale = newGame(function(f) f.db = { guild = { at = 1718000000 - 3700, members = {} } } end):login()
    stale:advance(1)
    assert.equal(3, #stale:db().guild.members)
  end)

  it("announces the assignments that name this character", function()
    local game = newGame()
    game:loadAddon()
    game.ns.assignmentItems = function()
      return {
        { payload = { plan = { blocks = {
          { name = "Ragnaros", sections = { { slots = { { player = "Ann" }, { player = "Bo" } } } } },
          { name = "Golemagg", sections = { { slots = { { player = "Ann" } } }, { slots = "bad" } } },
        } } } },
      }
    end
    game:fire("PLAYER_ENTERING_WORLD", true, false)
    assert.is_true(game:said("you have 2 assignment(s) queued - /zw assignments"))
  end)

  it("runs only once: a later loading screen does not repeat it", function()
    local game = newGame():login()
    game:advance(60)
    local captured = game:db().lastCaptureAt
    game:loadingScreen()
    assert.equal(captured, game:db().lastCaptureAt)
    assert.equal(1, count(game:logTexts(), "loaded v0.18.2 | inbox empty"))
  end)

  it("says what failed and keeps the client running", function()
    local game = newGame()
    game:loadAddon()
    game.ns.capture = function() error("no profile today") end
    game:fire("PLAYER_ENTERING_WORLD", true, false)
    assert.truthy(game.chat[1]:find("^|cffff9e1aZestwick:|r login init failed: .*no profile today"))
    game:advance(10)
    assert.truthy(game.chat[2]:find("capture failed: .*no profile today"))
  end)

  it("captures again ten seconds later", function()
    local game = newGame():login()
    game.fixture.player.level = 61
    game:advance(9)
    assert.equal(60, profile(game).level)
    game:advance(1)
    assert.equal(61, profile(game).level)
  end)

  it("works on a client that restores saved data before the files run", function()
    local game = newGame(function(f)
      f.client.restoreBeforeFiles = true
      f.db = { settings = { minimapAngle = 90 }, acks = { a = 1718000000 } }
    end):login()
    assert.same({ a = 1718000000 }, game:db().acks)
    assert.equal(90, game:db().settings.minimapAngle)
    local x, y = game:frameNamed("ZestwickMinimapButton"):GetCenter()
    assert.near(1800, x, 0.001)
    assert.near(950 + 75, y, 0.001)
  end)
end)

describe("event registration", function()
  it("loads on a client that does not know TRAIT_CONFIG_UPDATED", function()
    local game = newGame(function(f) f.client.unknownEvents = { "TRAIT_CONFIG_UPDATED", "CRAFT_SHOW", "CRAFT_UPDATE" } end)
    game:login()
    assert.is_false(game.ns.loader:IsEventRegistered("TRAIT_CONFIG_UPDATED"))
    assert.is_true(game.ns.loader:IsEventRegistered("PLAYER_TALENT_UPDATE"))
    assert.is_true(game.ns.loader:IsEventRegistered("TRADE_SKILL_SHOW"))
    assert.equal("Ann", profile(game).name)
  end)
end)

describe("capture triggers", function()
  it("captures on equipment changes at most every 30 seconds", function()
    local game = newGame():login()
    game:advance(12)
    game:fire("PLAYER_EQUIPMENT_CHANGED", 1, false)
    local first = game:unixTime()
    assert.equal(first, game:db().lastCaptureAt)
    game:advance(29)
    game:fire("PLAYER_LEVEL_UP", 61)
    assert.equal(first, game:db().lastCaptureAt)
    game:advance(1)
    game:fire("PLAYER_EQUIPMENT_CHANGED", 1, true)
    assert.equal(first + 30, game:db().lastCaptureAt)
  end)

  it("captures two seconds after a burst of talent events", function()
    local game = newGame():login()
    game:advance(20)
    local before = game:db().lastCaptureAt
    game:fire("PLAYER_TALENT_UPDATE")
    game:advance(1)
    game:fire("CHARACTER_POINTS_CHANGED")
    game:fire("TRAIT_CONFIG_UPDATED")
    game:advance(0.9)
    assert.equal(before, game:db().lastCaptureAt)
    game:advance(0.2)
    assert.equal(game.epoch + 22, game:db().lastCaptureAt)
    game:advance(10)
    assert.equal(game.epoch + 22, game:db().lastCaptureAt)
  end)

  it("captures at once on a client without timers", function()
    local game = newGame(function(f) f.client.timers = false end):login()
    game.fixture.player.level = 61
    game:fire("PLAYER_TALENT_UPDATE")
    assert.equal(61, profile(game).level)
  end)

  it("takes a raid snapshot on roster changes at most every 300 seconds", function()
    local game = newGame():login()
    local snapshots = 0
    game.ns.captureRaid = function()
      snapshots = snapshots + 1
      return 10
    end
    game:fire("GROUP_ROSTER_UPDATE")
    game:advance(299)
    game:fire("RAID_ROSTER_UPDATE")
    assert.equal(1, snapshots)
    game:advance(1)
    game:fire("GROUP_ROSTER_UPDATE")
    assert.equal(2, snapshots)
  end)

  it("starts the 300-second raid throttle only after a snapshot was taken", function()
    local failures = {
      ["an error"] = function() error("roster not ready") end,
      ["no snapshot"] = function() return nil end,
    }
    for name, fail in pairs(failures) do
      local game = newGame():login()
      local attempts, snapshots = 0, 0
      game.ns.captureRaid = function()
        attempts = attempts + 1
        if attempts == 1 then return fail() end
        snapshots = snapshots + 1
        return 10
      end
      game:fire("GROUP_ROSTER_UPDATE")
      game:advance(1)
      game:fire("RAID_ROSTER_UPDATE")
      assert.are.same({2, 1}, {attempts, snapshots}, name)
      game:advance(1)
      game:fire("RAID_ROSTER_UPDATE")
      assert.are.same({2, 1}, {attempts, snapshots}, name)
    end
  end)

  it("captures again when combat ends only while a profile is blocked by secrets", function()
    local game = newGame(function(f)
      f.gear[1].link = Secrets.secret(f.gear[1].link .. " ")
    end):login()
    local blocked = profile(game)
    assert.is_true(blocked.secretsBlocked)
    assert.equal(4, #blocked.gear)

    game:advance(40)
    game.fixture.gear[1].link = Fixtures.link(16900, "Stormrage Cover")
    game:fire("PLAYER_REGEN_ENABLED")
    local after = profile(game)
    assert.is_nil(after.secretsBlocked)
    assert.equal(5, #after.gear)
    assert.equal(game:unixTime(), after.capturedAt)

    game:advance(40)
    game:fire("PLAYER_REGEN_ENABLED")
    assert.equal(game:unixTime() - 40, profile(game).capturedAt)
  end)
end)

describe("the queued recipe capture", function()
  local alchemy = {
    base = { professionName = "Alchemy", skillLevel = 300, maxSkillLevel = 300 },
    recipes = { { id = 2330, name = "Minor Healing Potion", itemId = 118 } },
  }

  it("reads the window 0.6 seconds after the first event of a burst", function()
    local game = newGame(function(f) f.client.modernTradeSkill = true end):login()
    game:advance(20)
    game.fixture.tradeSkill = alchemy
    game:fire("TRADE_SKILL_SHOW")
    game:fire("TRADE_SKILL_LIST_UPDATE")
    game:advance(0.5)
    assert.is_nil(game:db().professionDetail)
    game:advance(0.1)
    assert.equal("Alchemy: 1 recipes captured", game:logTexts()[1])
    assert.equal(1, #profile(game).professionDetail[1].recipes)
    game:advance(5)
    assert.equal(2, count(game:logTexts(), "Alchemy: 1 recipes captured"))
  end)

  it("runs the second pass only when nothing is queued then", function()
    local game = newGame(function(f) f.client.modernTradeSkill = true end):login()
    game:advance(20)
    game.fixture.tradeSkill = alchemy
    game:fire("TRADE_SKILL_SHOW")
    game:advance(2)
    game:fire("TRADE_SKILL_UPDATE")
    game:advance(0.5)
    assert.equal(1, count(game:logTexts(), "Alchemy: 1 recipes captured"))
    game:advance(0.6)
    assert.equal(2, count(game:logTexts(), "Alchemy: 1 recipes captured"))
    game:advance(10)
    assert.equal(3, count(game:logTexts(), "Alchemy: 1 recipes captured"))
  end)

  it("reads the craft window on craft events", function()
    local game = newGame(function(f) f.client.craft = true end):login()
    game:advance(20)
    game.fixture.craftWindow = {
      line = { "Enchanting", 250, 300 },
      rows = { { name = "Enchant Bracer - Stamina", spellId = 13501 } },
    }
    game:fire("CRAFT_SHOW")
    game:advance(1)
    assert.equal("Enchanting: 1 recipes captured", game:logTexts()[1])
  end)
end)

describe("the display font check", function()
  local cases = {
    { "renders", true, "display font: Cinzel", "Fonts\\FRIZQT__.TTF" },
    { "renders late", 2.5, "display font: Cinzel (second check)", nil },
    { "never renders", false, "display font: Cinzel did not render (0 / 133), using FRIZQT", "Fonts\\FRIZQT__.TTF" },
  }
  for _, case in ipairs(cases) do
    it(case[1], function()
      local game = newGame(function(f) f.client.cinzel = case[2] end):login()
      game:advance(5)
      assert.equal(1, count(game:logTexts(), case[3]))
      local display = game.env.ZestwickFontDisplay
      local file, size = display:GetFont()
      assert.equal(20, size)
      if case[2] == false then
        assert.equal(case[4], file)
        assert.equal("Fonts\\FRIZQT__.TTF", (game.env.ZestwickFontEyebrow:GetFont()))
      else
        assert.equal("Interface\\AddOns\\Zestwick\\Media\\Fonts\\Cinzel-Bold.ttf", file)
      end
    end)
  end

  it("falls back to the client's fonts when fonts cannot be created", function()
    local game = newGame(function(f) f.client.fonts = false end):login()
    assert.equal(game.env.GameFontNormal, game.ns.fonts.row)
    assert.equal(game.env.GameFontNormalLarge, game.ns.fontObject("GameFontNormalLarge"))
  end)

  it("maps the client's standard font names to the addon's fonts", function()
    local game = newGame():login()
    local ns, env = game.ns, game.env
    assert.equal(env.ZestwickFontTitle, ns.fontObject("GameFontNormalLarge"))
    assert.equal(env.ZestwickFontRow, ns.fontObject("GameFontNormal"))
    assert.equal(env.ZestwickFontLabel, ns.fontObject("GameFontNormalSmall"))
    assert.equal(env.ZestwickFontSmall, ns.fontObject("GameFontHighlightSmall"))
    assert.same({ 1, -1 }, env.ZestwickFontSmall._shadowOffset)
    assert.same({ 0, 0, 0, 0.7 }, env.ZestwickFontSmall._shadowColor)
  end)
end)

describe("the item-link hook", function()
  it("puts a shift-clicked link into the focused wishlist add box", function()
    local game = newGame():login()
    local box = game.env.CreateFrame("EditBox")
    game.ns.wishlistAddBox = box
    game.env.ChatEdit_InsertLink("|Hitem:1|h[A]|h")
    assert.equal("", box:GetText())
    box:SetFocus()
    game.env.ChatFrameUtil.InsertLink("|Hitem:2|h[B]|h")
    assert.equal("|Hitem:2|h[B]|h", box:GetText())
    assert.same({ "|Hitem:1|h[A]|h", "|Hitem:2|h[B]|h" }, game.insertedLinks)
  end)
end)

describe("item info arriving", function()
  it("refreshes the wishlist page once per burst", function()
    local game = newGame():login()
    local refreshed = 0
    game.ns.mainFrame = game.env.CreateFrame("Frame")
    game.ns.mainFrame.activePage = "wishlist"
    game.ns.refreshActivePage = function() refreshed = refreshed + 1 end
    game:fire("GET_ITEM_INFO_RECEIVED", 19019, true)
    game:fire("GET_ITEM_INFO_RECEIVED", 19020, true)
    game:advance(0.3)
    assert.equal(1, refreshed)
    game.ns.mainFrame.activePage = "status"
    game:fire("GET_ITEM_INFO_RECEIVED", 19021, true)
    game:advance(1)
    assert.equal(1, refreshed)
  end)
end)

describe("captures as the game's events arrive", function()
  it("records the new level from PLAYER_LEVEL_UP while the client still answers the old one", function()
    local game = newGame():login()
    game:advance(40)
    game:levelUp(61)
    assert.equal(61, profile(game).level)
    assert.equal(60, game.env.UnitLevel("player"))
  end)

  it("keeps the final state of a burst of equipment changes with one trailing capture", function()
    local game = newGame():login()
    game:advance(40)
    game:fire("PLAYER_EQUIPMENT_CHANGED", 1, false)
    local first = game:unixTime()
    game:advance(5)
    game.fixture.gear[1] = nil
    game:fire("PLAYER_EQUIPMENT_CHANGED", 1, true)
    game:advance(5)
    game:fire("PLAYER_EQUIPMENT_CHANGED", 2, true)
    assert.equal(5, #profile(game).gear)
    game:advance(20)
    assert.equal(first + 30, game:db().lastCaptureAt)
    assert.equal(4, #profile(game).gear)
    game:advance(60)
    assert.equal(first + 30, game:db().lastCaptureAt)
  end)

  it("asks for the guild roster at login and captures it when it arrives", function()
    local game = newGame():login()
    assert.is_nil(game:db().guild)
    assert.is_false(game:said("guild roster captured"))
    game:advance(1)
    assert.equal(3, game:db().guild.count)
    assert.equal(1, chatCount(game, "guild roster captured (3 members)"))
  end)

  it("answers /zw guild once the roster arrives, on a client with only the older request", function()
    local game = newGame(function(f)
      f.client.guildRosterApi = "older"
      f.db = { guild = { at = 1718000000, members = {} } }
    end):login()
    game:slash("/zw guild")
    assert.is_false(game:said("guild roster"))
    game:advance(1)
    assert.equal(1, chatCount(game, "guild roster captured (3 members). /reload to sync it."))
  end)

  it("ignores a secrets flag left on another character when combat ends", function()
    local game = newGame(function(f)
      f.db = { characters = { ["Zed-Elsewhere"] = { name = "Zed", secretsBlocked = true } } }
    end):login()
    game:advance(40)
    local captured = game:db().lastCaptureAt
    game:fire("PLAYER_REGEN_ENABLED")
    assert.equal(captured, game:db().lastCaptureAt)
  end)

  it("says a repeated capture failure once per session and logs every one", function()
    local game = newGame():login()
    game:advance(40)
    game.ns.capture = function() error("gear unreadable") end
    for _ = 1, 3 do
      game:fire("PLAYER_EQUIPMENT_CHANGED", 1, false)
      game:advance(31)
    end
    assert.equal(1, chatCount(game, "capture failed: "))
    local logged = 0
    for _, text in ipairs(game:logTexts()) do
      if text:find("capture failed: .*gear unreadable") then logged = logged + 1 end
    end
    assert.equal(3, logged)
  end)

  it("runs the login sequence again after /reload", function()
    local game = newGame():login():reload()
    assert.equal(2, count(game:logTexts(), "loaded v0.18.2 | inbox empty"))
  end)
end)

describe("waiting for the guild roster", function()
  it("answers both the login and a /zw guild typed before the roster arrived", function()
    local game = newGame():login()
    game:slash("/zw guild")
    game:advance(1)
    local said = 0
    for _, line in ipairs(game.chat) do
      if line:find("guild roster captured (3 members)", 1, true) then said = said + 1 end
    end
    assert.equal(2, said)
  end)

  it("captures the login roster when its rows arrive, however late, and never an empty one", function()
    local cases = {
      { "the server answers after 12 s", { rosterDelay = 12 }, 13 },
      { "the count comes 3 s before the rows", { rosterDelay = 1, rosterRowsAfter = 3 }, 5 },
      { "the rows come after a minute", { rosterDelay = 2, rosterRowsAfter = 60 }, 63 },
    }
    for _, case in ipairs(cases) do
      local game = newGame(function(f)
        for k, v in pairs(case[2]) do f.client[k] = v end
      end):login()
      game:advance(case[3] - 1.5)
      assert.is_nil(game:db().guild, case[1])
      assert.is_false(game:said("guild roster captured"), case[1])
      game:advance(1.5)
      assert.equal(3, #game:db().guild.members, case[1])
      assert.equal(1, chatCount(game, "guild roster captured (3 members). /reload to sync it."), case[1])
      assert.is_false(game:said("(0 members)"), case[1])
    end
  end)

  it("answers /zw guild with the members once the rows follow the count", function()
    local game = newGame(function(f)
      f.client.rosterDelay, f.client.rosterRowsAfter = 1, 2
      f.db = { guild = { at = 1718000000, count = 3, members = { { name = "Old" } } } }
    end):login()
    game:slash("/zw guild")
    game:advance(1.5)
    assert.equal("Old", game:db().guild.members[1].name)
    game:advance(2)
    assert.equal(3, #game:db().guild.members)
    assert.equal(1, chatCount(game, "guild roster captured (3 members). /reload to sync it."))
  end)

  it("gives up after five seconds when the roster never arrives", function()
    local game = newGame(function(f) f.db = { guild = { at = 1718000000, members = {} } } end):login()
    game.env.C_GuildInfo.GuildRoster = function() end
    game:slash("/zw guild")
    game:advance(4.9)
    assert.is_false(game:said("no guild roster available."))
    game:advance(0.2)
    assert.is_true(game:said("no guild roster available."))
  end)
end)
