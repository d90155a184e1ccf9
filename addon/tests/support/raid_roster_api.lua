-- The stand-in client's group as the raid-night page meets it: the members
-- with their raid sub-groups, the player's rank in the group, invitations
-- answered by online guild members when the person at the keyboard gets to
-- it (a party holds five until it is converted to a raid), sub-group moves
-- applied when the server's answer arrives, and the ready check. Every change
-- fires GROUP_ROSTER_UPDATE. Fixture fields (fixture.group):
--   members   list of { name, classFile, subgroup }; the player is one of them
--   rank      the player's rank: 2 leader, 1 assistant, 0 member
--   raid      whether the group is a raid
--   answers   name -> seconds until that player accepts, "decline" (answered
--             a few seconds later with the system's decline line) or "never"
--             (the invitation runs out after INVITE_EXPIRES seconds)
--   answerAfter  seconds until a player not in `answers` accepts
local RaidRosterApi = {}

-- The server's answer to a sub-group move.
RaidRosterApi.ANSWER_DELAY = 0.3
-- A person reading the invitation and clicking accept.
RaidRosterApi.ACCEPT_DELAY = 4
RaidRosterApi.DECLINE_DELAY = 3
-- How long the game keeps an unanswered invitation open.
RaidRosterApi.INVITE_EXPIRES = 120
RaidRosterApi.DECLINE_LINE = "%s declines your group invitation."
RaidRosterApi.EXPIRED_LINE = "%s does not respond to your group invitation."

function RaidRosterApi.install(env, fixture, client)
  local function group() return fixture.group or {} end
  local function members()
    local g = group()
    if not g.members then return {} end
    return g.members
  end
  local function count()
    local n = #members()
    if n <= 1 then return 0 end
    return n
  end
  local function changed() client:fire("GROUP_ROSTER_UPDATE") end
  local function guildMember(name)
    for _, m in ipairs(fixture.guild and fixture.guild.members or {}) do
      if m.name == name or m.name:match("^[^-]*") == name then return m end
    end
  end
  local function inGroup(name)
    for i, m in ipairs(members()) do
      if m.name == name then return i end
    end
  end
  local function groupSize(subgroup)
    local n = 0
    for _, m in ipairs(members()) do
      if m.subgroup == subgroup then n = n + 1 end
    end
    return n
  end

  env.GetNumGroupMembers = function() return count() end
  env.IsInGroup = function() return count() > 0 end
  env.IsInRaid = function() return count() > 0 and group().raid == true end
  env.GetRaidRosterInfo = function(i)
    local m = members()[i]
    if not m or count() == 0 then return nil end
    return m.name, m.rank or 0, m.subgroup or 1, 60, m.className, m.classFile, "Molten Core",
      m.online ~= false, false, m.role, false
  end
  -- Party and raid unit names: "partyN" is the Nth member other than the
  -- player, "raidN" the Nth member of the raid.
  local playerName = env.UnitName
  env.UnitName = function(unit)
    local raidIndex = type(unit) == "string" and tonumber(unit:match("^raid(%d+)$"))
    local partyIndex = type(unit) == "string" and tonumber(unit:match("^party(%d+)$"))
    if raidIndex and group().raid and count() > 0 then
      local m = members()[raidIndex]
      return m and m.name
    elseif partyIndex and not group().raid and count() > 0 then
      local me, n = playerName("player"), 0
      for _, m in ipairs(members()) do
        if m.name ~= me then
          n = n + 1
          if n == partyIndex then return m.name end
        end
      end
      return nil
    end
    return playerName(unit)
  end
  env.UnitIsGroupLeader = function(unit) return unit == "player" and group().rank == 2 end
  env.UnitIsGroupAssistant = function(unit) return unit == "player" and group().rank == 1 end

  client.invites = {}
  local function join(name)
    local g, m = fixture.group, guildMember(name)
    if not g or not m or not m.online or inGroup(name) then return end
    local size = #members()
    if size >= (g.raid and 40 or 5) then return end
    g.members = g.members or {}
    local subgroup = 1
    while groupSize(subgroup) >= 5 do subgroup = subgroup + 1 end
    g.members[#g.members + 1] = { name = name, classFile = m.classFile, subgroup = subgroup }
    changed()
  end
  local function invite(name)
    client.invites[#client.invites + 1] = { name = name, at = client.now }
    local g = group()
    local answer = (g.answers or {})[name]
    if answer == nil then answer = g.answerAfter or RaidRosterApi.ACCEPT_DELAY end
    if answer == "decline" then
      client:schedule(RaidRosterApi.DECLINE_DELAY, function()
        client:fire("CHAT_MSG_SYSTEM", RaidRosterApi.DECLINE_LINE:format(name))
      end)
    elseif answer == "never" then
      client:schedule(RaidRosterApi.INVITE_EXPIRES, function()
        client:fire("CHAT_MSG_SYSTEM", RaidRosterApi.EXPIRED_LINE:format(name))
      end)
    else
      client:schedule(answer, function() join(name) end)
    end
  end
  local function convert()
    local g = fixture.group
    if not g or count() < 2 or g.raid then return end
    g.raid = true
    client.conversions = (client.conversions or 0) + 1
    changed()
  end
  env.ERR_DECLINE_GROUP_S = RaidRosterApi.DECLINE_LINE
  env.C_PartyInfo = { InviteUnit = invite, ConvertToRaid = convert }
  env.InviteUnit = invite
  env.ConvertToRaid = convert

  -- Moves arrive with the server's answer; a full sub-group refuses a move.
  env.SetRaidSubgroup = function(index, subgroup)
    local m = members()[index]
    client:schedule(RaidRosterApi.ANSWER_DELAY, function()
      if m and groupSize(subgroup) < 5 then
        m.subgroup = subgroup
        changed()
      end
    end)
  end
  env.SwapRaidSubgroup = function(a, b)
    local ma, mb = members()[a], members()[b]
    client:schedule(RaidRosterApi.ANSWER_DELAY, function()
      if ma and mb then
        ma.subgroup, mb.subgroup = mb.subgroup, ma.subgroup
        changed()
      end
    end)
  end
  env.DoReadyCheck = function() client.readyChecks = (client.readyChecks or 0) + 1 end
end

return RaidRosterApi
