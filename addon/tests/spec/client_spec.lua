-- The stand-in client itself: it must behave as the game does, or the other
-- specs prove nothing.
local Client = require("client")
local Fixtures = require("fixtures")
local Secrets = require("secrets")

local function druid(change)
  local f = Fixtures.druid()
  if change then change(f) end
  return Client.new(f)
end

describe("the stand-in client", function()
  it("restores saved data after the addon's files ran and before ADDON_LOADED", function()
    local cases = { { {}, true }, { { restoreBeforeFiles = true }, false } }
    for _, case in ipairs(cases) do
      local game = druid(function(f)
        f.client = case[1]
        f.db = { marker = 7 }
      end)
      local filesRan, atEvent
      local frame = game.env.CreateFrame("Frame")
      frame:RegisterEvent("ADDON_LOADED")
      frame:SetScript("OnEvent", function() atEvent = game.env.ZestwickDB.marker end)
      local original = game.restoreSaved
      game.restoreSaved = function(self)
        filesRan = self.ns ~= nil and self.ns.Character ~= nil
        return original(self)
      end
      game:loadAddon()
      assert.equal(case[2], filesRan)
      assert.equal(7, atEvent)
    end
  end)

  it("refuses events the modelled client does not know", function()
    local cases = {
      { nil, "TRAIT_CONFIG_UPDATED", true }, { nil, "PLAYER_EQUIPMENT_CHANGD", false },
      { "classic", "TRAIT_CONFIG_UPDATED", false }, { "classic", "CRAFT_SHOW", true },
      { "modern", "CRAFT_SHOW", false },
    }
    for _, case in ipairs(cases) do
      local game = druid(function(f) f.client.flavour = case[1] end)
      local ok = pcall(game.env.CreateFrame("Frame").RegisterEvent, game.env.CreateFrame("Frame"), case[2])
      assert.equal(case[3], ok, tostring(case[1]) .. " " .. case[2])
    end
  end)

  it("gives backdrop methods only to frames made with the backdrop template", function()
    local game = druid()
    assert.has_error(function() game.env.CreateFrame("Frame"):SetBackdrop({}) end)
    game.env.CreateFrame("Frame", nil, nil, "BackdropTemplate"):SetBackdrop({})
    druid(function(f) f.client.backdropBuiltIn = true end).env.CreateFrame("Frame"):SetBackdrop({})
  end)

  it("enters the world with (true, false) at login and (false, true) after /reload", function()
    local seen = {}
    local function watch(game)
      local frame = game.env.CreateFrame("Frame")
      frame:RegisterEvent("PLAYER_ENTERING_WORLD")
      frame:SetScript("OnEvent", function(_, _, initial, reloading) seen[#seen + 1] = { initial, reloading } end)
    end
    local game = druid()
    watch(game)
    game:login()
    local after = Client.new(game.fixture, game:logout())
    watch(after)
    after:login(true)
    assert.same({ { true, false }, { false, true } }, seen)
  end)

  it("answers the old level during PLAYER_LEVEL_UP and the new one a frame later", function()
    local game = druid():login()
    local during
    local frame = game.env.CreateFrame("Frame")
    frame:RegisterEvent("PLAYER_LEVEL_UP")
    frame:SetScript("OnEvent", function(_, _, level) during = { level, game.env.UnitLevel("player") } end)
    game:levelUp(61)
    assert.same({ 61, 60 }, during)
    game:advance(Client.FRAME)
    assert.equal(61, game.env.UnitLevel("player"))
  end)

  it("has no guild roster until it is asked for, then a moment later", function()
    local game = druid()
    game:loadAddon()
    assert.equal(0, game.env.GetNumGuildMembers())
    game.env.C_GuildInfo.GuildRoster()
    assert.equal(0, game.env.GetNumGuildMembers())
    game:advance(1)
    assert.equal(3, game.env.GetNumGuildMembers())
  end)

  it("makes secrets fail when compared, joined or indexed", function()
    local secret = Secrets.secret("Ann")
    local misuses = {
      function() return secret .. "x" end, function() return secret < "B" end,
      function() return secret:upper() end, function() return #secret end,
    }
    for i, misuse in ipairs(misuses) do
      assert.has_error(misuse, nil, "misuse " .. i)
    end
    local game = druid()
    assert.equal("string", game.env.type(secret))
    assert.is_true(game.env.issecretvalue(secret))
    assert.is_false(game.env.issecretvalue("Ann"))
  end)
end)
