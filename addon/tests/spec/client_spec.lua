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

describe("the stand-in's server timing and limits", function()
  local World = require("raid_world")

  it("refuses addon messages per sender and prefix past a burst, then lets about one a second through", function()
    local world = World.new({ members = { { name = "Ann", rank = 2 }, { name = "Bo" } } })
    local ann, bo = world:join("Ann"), world:join("Bo")
    local send = ann.env.C_ChatInfo.SendAddonMessage
    local results = {}
    for i = 1, World.ADDON_BURST + 1 do results[i] = send("TEST", "m" .. i, "RAID") end
    assert.equal(0, results[World.ADDON_BURST])
    assert.equal(3, results[World.ADDON_BURST + 1])
    -- Another prefix and another sender have their own allowance.
    assert.equal(0, send("OTHER", "x", "RAID"))
    assert.equal(0, bo.env.C_ChatInfo.SendAddonMessage("TEST", "y", "RAID"))
    world:advance(1)
    assert.equal(0, send("TEST", "later", "RAID"))
    assert.equal(3, send("TEST", "too soon", "RAID"))
  end)

  it("drops group chat past its burst and rate", function()
    local world = World.new({ members = { { name = "Ann", rank = 2 }, { name = "Bo" } } })
    local ann = world:join("Ann")
    for i = 1, World.CHAT_BURST + 2 do ann.env.SendChatMessage("line " .. i, "RAID") end
    assert.equal(World.CHAT_BURST, #world.chat)
    assert.equal(2, #world.droppedChat)
  end)

  it("answers invitations as the invited people do: after seconds, with a decline, or never", function()
    local game = druid(function(f)
      f.group = { rank = 2, members = { { name = "Ann", subgroup = 1 } }, answerAfter = 3,
        answers = { ["Bo-LivingFlame"] = "decline" } }
      f.guild.members[3].online = true
      f.guild.members[3].name = "Cy"
    end)
    game:login()
    local lines = {}
    local frame = game.env.CreateFrame("Frame")
    frame:RegisterEvent("CHAT_MSG_SYSTEM")
    frame:SetScript("OnEvent", function(_, _, line) lines[#lines + 1] = line end)
    game.env.C_PartyInfo.InviteUnit("Bo-LivingFlame")
    game.env.C_PartyInfo.InviteUnit("Cy")
    game:advance(2.9)
    assert.equal(0, game.env.GetNumGroupMembers())
    game:advance(0.2)
    assert.equal(2, game.env.GetNumGroupMembers())
    assert.same({ "Bo-LivingFlame declines your group invitation." }, lines)
  end)

  it("can give the guild's member count before its rows", function()
    local game = druid(function(f) f.client.rosterDelay, f.client.rosterRowsAfter = 2, 5 end)
    game.env.C_GuildInfo.GuildRoster()
    game:advance(2)
    assert.equal(3, game.env.GetNumGuildMembers())
    assert.is_nil(game.env.GetGuildRosterInfo(1))
    game:advance(5)
    assert.equal("Ann-LivingFlame", game.env.GetGuildRosterInfo(1))
  end)
end)
