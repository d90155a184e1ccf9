local Games = require("games")

local EPOCH = 1718000000

local ROSTER = { id = "rn", kind = "RAID_NIGHT", receivedAt = 1, payload = { event = { title = "MC" }, roster = {
  { name = "Ann", className = "Druid", role = "HEALER", group = 1 },
  { name = "Bo", className = "Warrior", role = "TANK", group = 1 },
  { name = "Cy", className = "Mage", role = "DAMAGER", group = 2 },
  { name = "Dee", className = "Priest", role = "HEALER", group = 2 },
  { name = "Eve", className = "Rogue", role = "DAMAGER", group = 3 },
  { name = "Fay", className = "Hunter", role = "DAMAGER", group = 3, bench = true },
} } }

-- Ann leads (or assists) a group of `members`; the guild knows Bo and Dee
-- online, Cy offline, and not Eve.
local function raidNight(members, change)
  local game = Games.loggedIn(function(f)
    f.data = { receivedAt = EPOCH, items = { ROSTER } }
    f.guild.members[#f.guild.members + 1] = { name = "Dee-LivingFlame", rank = "Raider", rankIndex = 3, level = 60,
      classFile = "PRIEST", online = true }
    f.guild.count = 4
    f.group = { members = members or { { name = "Ann", classFile = "DRUID", subgroup = 1 } }, rank = 2 }
    if change then change(f) end
  end)
  game:advance(1)
  game:slash("/zw raidnight")
  return game, game.ns.RaidNight
end

local function lastToast(game)
  local toasts = game.ns.toasts()
  return toasts[#toasts] and toasts[#toasts].text:GetText()
end

local function names(list)
  local out = {}
  for i, r in ipairs(list) do out[i] = r.name .. ":" .. r.status end
  return out
end

describe("the raid night page", function()
  it("orders raiders by status then name and puts the bench last", function()
    local _, RaidNight = raidNight({ { name = "Ann", subgroup = 1 }, { name = "Cy", subgroup = 4 } },
      function(f) f.group.raid = true end)
    local raiders, bench = RaidNight.roster()
    assert.same({ "Ann:in raid", "Cy:in raid", "Bo:online", "Dee:online", "Eve:unknown" }, names(raiders))
    assert.same({ "Fay:unknown" }, names(bench))
    assert.equal(4, raiders[2].actual)
  end)

  it("invites one raider every 0.25 seconds and turns the party into a raid at two members", function()
    local game, RaidNight = raidNight()
    assert.same({ "Bo", "Dee", "Eve" }, RaidNight.inviteAll())
    assert.equal("Inviting 3 player(s)...", lastToast(game))
    game:advance(6)
    local times = {}
    for i, invite in ipairs(game.invites) do times[i] = invite.at - game.invites[1].at end
    assert.same({ 0, 0.25, 0.5 }, times)
    assert.equal(1, game.conversions)
    assert.is_true(game.env.IsInRaid())
    assert.equal(3, game.env.GetNumGroupMembers())
  end)

  it("keeps turning the party into a raid while people take seconds to answer", function()
    local raiders = { "Bo", "Dee", "Gus", "Hal", "Ike", "Jo", "Kit", "Lu", "Mo" }
    local cases = {
      { "everyone accepts after 3 s", {}, 10, 0 },
      { "one declines, one never answers", { Gus = "decline", Hal = "never" }, 8, 1 },
    }
    for _, case in ipairs(cases) do
      local game, RaidNight = raidNight(nil, function(f)
        local roster = {}
        for i, name in ipairs(raiders) do
          roster[i] = { name = name, className = "Mage", role = "DAMAGER", group = math.ceil(i / 5) }
          if name ~= "Bo" and name ~= "Dee" then
            f.guild.members[#f.guild.members + 1] = { name = name .. "-LivingFlame", rank = "Raider", rankIndex = 3,
              level = 60, classFile = "MAGE", online = true }
          end
        end
        f.data.items[1] = { id = "rn9", kind = "RAID_NIGHT", receivedAt = 1, payload = { roster = roster } }
        f.group.answerAfter, f.group.answers = 3, case[2]
      end)
      assert.equal(9, #RaidNight.inviteAll(), case[1])
      game:advance(10)
      assert.is_true(game.env.IsInRaid(), case[1])
      assert.equal(case[3], game.env.GetNumGroupMembers(), case[1])
      assert.equal(case[4], RaidNight.openInvitations(), case[1])
      -- The unanswered invitation runs out; later roster changes are not ours.
      game:advance(200)
      assert.equal(0, RaidNight.openInvitations(), case[1])
    end
  end)

  it("says why it does not invite", function()
    local cases = {
      { function(f) f.group.rank = 0 f.group.members[2] = { name = "Zed", subgroup = 1 } end,
        "Only the raid leader or an assistant can invite." },
      { function(f)
          for _, name in ipairs({ "Bo", "Dee", "Eve" }) do f.group.members[#f.group.members + 1] = { name = name } end
        end, "Everyone signed up is already in the group (or offline)." },
    }
    for _, case in ipairs(cases) do
      local game, RaidNight = raidNight(nil, case[1])
      RaidNight.inviteAll()
      assert.equal(case[2], lastToast(game))
    end
  end)

  it("moves raiders to their planned groups, swapping out someone unplanned from a full group", function()
    local members = {
      { name = "Ann", subgroup = 1 }, { name = "X1", subgroup = 1 }, { name = "X2", subgroup = 1 },
      { name = "X3", subgroup = 1 }, { name = "X4", subgroup = 1 }, { name = "Bo", subgroup = 2 },
      { name = "Cy", subgroup = 2 }, { name = "Dee", subgroup = 5 },
    }
    local game, RaidNight = raidNight(members, function(f) f.group.raid, f.group.rank = true, 1 end)
    RaidNight.sortGroups()
    assert.equal("Moved 2 player(s) to their planned groups.", lastToast(game))
    game:advance(1)
    local groups = {}
    for _, m in ipairs(game.fixture.group.members) do groups[m.name] = m.subgroup end
    assert.same({ 1, 2, 2 }, { groups.Bo, groups.Dee, groups.X1 })
    RaidNight.sortGroups()
    assert.equal("Groups already match the plan.", lastToast(game))
  end)

  it("sorts only in a raid and out of combat", function()
    local cases = {
      { function() end, "Sort groups works in a raid." },
      { function(f) f.group.raid = true f.inCombat = true end, "Not in combat." },
    }
    for _, case in ipairs(cases) do
      local game, RaidNight = raidNight({ { name = "Ann", subgroup = 1 }, { name = "Bo", subgroup = 2 } }, case[1])
      RaidNight.sortGroups()
      assert.equal(case[2], lastToast(game))
    end
  end)

  it("names who is missing and starts a ready check", function()
    local game, RaidNight = raidNight({ { name = "Ann", subgroup = 1 }, { name = "Bo", subgroup = 1 },
      { name = "Cy", subgroup = 2 }, { name = "Dee", subgroup = 2 } }, function(f) f.group.raid = true end)
    RaidNight.missing()
    assert.equal("Not in the group: Eve", lastToast(game))
    RaidNight.readyCheck()
    assert.equal(1, game.readyChecks)
  end)
end)
