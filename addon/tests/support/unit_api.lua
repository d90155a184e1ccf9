-- The stand-in client's unit, group, guild, item and tooltip functions, fed
-- from the test's fixture (see fixtures.lua for the fixture's fields).
local UnitApi = {}

local function gearBySlot(fixture, slot)
  return (fixture.gear or {})[slot]
end

-- Seconds between asking for the guild roster and its arrival; a fixture
-- sets its own with client.rosterDelay (a busy server takes many seconds).
UnitApi.ROSTER_DELAY = 0.4

function UnitApi.install(env, fixture, client)
  local features = fixture.client or {}
  local function player() return fixture.player or {} end

  env.UnitName = function(unit)
    if unit == "player" then return player().name, nil end
  end
  env.UnitClass = function(unit)
    if unit == "player" then return player().className, player().classFile, player().classId end
  end
  env.UnitRace = function(unit)
    if unit == "player" then return player().race, player().raceFile end
  end
  env.UnitLevel = function(unit)
    if unit == "player" then return player().level end
  end
  env.GetRealmName = function() return player().realm end
  if player().normalizedRealm ~= false then
    env.GetNormalizedRealmName = function() return player().normalizedRealm end
  end
  env.InCombatLockdown = function() return fixture.inCombat == true end

  -- Groups: the modern functions, or the older raid and party counts.
  local function group() return fixture.group or {} end
  if features.modernGroup ~= false then
    env.IsInRaid = function() return group().raid == true end
    env.IsInGroup = function() return (group().size or 0) > 0 end
    env.GetNumGroupMembers = function() return group().size or 0 end
  else
    env.GetNumRaidMembers = function() return group().raid and group().size or 0 end
    env.GetNumPartyMembers = function()
      local g = group()
      if g.raid or not g.size or g.size == 0 then return 0 end
      return g.size - 1
    end
  end

  -- Guild roster: empty at login until the addon asks for it; it arrives
  -- client.rosterDelay seconds later with GUILD_ROSTER_UPDATE, as the
  -- server's answer does. With client.rosterRowsAfter the member count comes
  -- first and the rows only that many seconds later, with another
  -- GUILD_ROSTER_UPDATE.
  local countLoaded, rowsLoaded = false, false
  local function requestRoster()
    if not fixture.guild or client.rosterRequested then return end
    client.rosterRequested = true
    client.rosterRequests = (client.rosterRequests or 0) + 1
    client:schedule(features.rosterDelay or UnitApi.ROSTER_DELAY, function()
      client.rosterRequested = false
      countLoaded = true
      if not features.rosterRowsAfter then rowsLoaded = true end
      client:fire("GUILD_ROSTER_UPDATE", false)
      if features.rosterRowsAfter and not rowsLoaded then
        client:schedule(features.rosterRowsAfter, function()
          rowsLoaded = true
          client:fire("GUILD_ROSTER_UPDATE", false)
        end)
      end
    end)
  end
  env.IsInGuild = function() return fixture.guild ~= nil end
  if features.guildRosterApi ~= "older" then env.C_GuildInfo = { GuildRoster = requestRoster } end
  if features.guildRosterApi ~= "modern" then env.GuildRoster = requestRoster end
  env.GetNumGuildMembers = function()
    local guild = fixture.guild
    if not guild or not countLoaded then return 0, 0, 0 end
    return guild.count or #guild.members, 0, 0
  end
  env.GetGuildRosterInfo = function(i)
    local m = rowsLoaded and fixture.guild and fixture.guild.members[i]
    if not m then return nil end
    return m.name, m.rank, m.rankIndex, m.level, m.className, m.zone, "", "", m.online, 0, m.classFile
  end

  -- Equipment and items.
  env.GetInventoryItemLink = function(unit, slot)
    local item = unit == "player" and gearBySlot(fixture, slot)
    return item and item.link or nil
  end
  env.GetInventoryItemID = function(unit, slot)
    local item = unit == "player" and gearBySlot(fixture, slot)
    return item and item.itemId or nil
  end
  local function itemLevel(link)
    for _, item in pairs(fixture.gear or {}) do
      if item.link == link then return item.itemLevel end
    end
  end
  env.GetDetailedItemLevelInfo = itemLevel
  env.C_Item = { GetDetailedItemLevelInfo = itemLevel }

  if features.tooltipInfo ~= false then
    env.Enum = { TooltipDataLineType = { ItemEnchantmentPermanent = 15 } }
    env.C_TooltipInfo = {
      GetInventoryItem = function(unit, slot)
        local item = unit == "player" and gearBySlot(fixture, slot)
        if not item then return nil end
        local lines = { { type = 0, leftText = item.name or "item" } }
        if item.enchantText then lines[#lines + 1] = { type = 15, leftText = item.enchantText } end
        return { lines = lines }
      end,
    }
  end
end

return UnitApi
