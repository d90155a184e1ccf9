-- Raid night page (officers): the newest raid roster the companion brought,
-- each raider's status from the group and the guild roster, and the actions
-- that invite the roster, sort it into its planned groups, start a ready
-- check and name who is missing.
local _, ns = ...

local format, tostring, tonumber, concat, sort = string.format, tostring, tonumber, table.concat, table.sort
local try, number = ns.try, ns.number

local INVITE_STEP = 0.25
local STATUS_ORDER = { ["in raid"] = 1, online = 2, unknown = 3, offline = 4 }
local STATUS_COLORS = { ["in raid"] = "success", online = "ice", unknown = "muted", offline = "faint" }

local RaidNight = {}
ns.RaidNight = RaidNight

local function hasTimers()
  return type(C_Timer) == "table" and type(C_Timer.After) == "function"
end

local function api(space, name, fallback)
  return ns.api(space, name) or (type(fallback) == "function" and fallback) or nil
end

-- The group as it stands: name -> { index, subgroup }.
function RaidNight.groupMembers()
  local found = {}
  local size, isRaid = ns.raidSize()
  if size == 0 then return found end
  if isRaid and type(GetRaidRosterInfo) == "function" then
    for i = 1, size do
      local name, _, subgroup = try(GetRaidRosterInfo, i)
      name = ns.stripRealm(name)
      if name then found[name] = { index = i, subgroup = number(subgroup, 1) } end
    end
  else
    for i = 1, size do
      local unit = i == 1 and "player" or ("party" .. (i - 1))
      local name = ns.stripRealm((try(UnitName, unit)))
      if name then found[name] = { index = i, subgroup = 1 } end
    end
  end
  return found
end

local function guildStatus()
  local status = {}
  local guild = ns.getDb().guild
  for _, m in ipairs(type(guild) == "table" and type(guild.members) == "table" and guild.members or {}) do
    local name = type(m) == "table" and ns.stripRealm(m.name)
    if name then status[name] = m.online and "online" or "offline" end
  end
  return status
end

local function canLead()
  local size = ns.raidSize()
  if size == 0 then return true end
  return try(UnitIsGroupLeader, "player") and true or try(UnitIsGroupAssistant, "player") and true or false
end

-- The roster's raiders with their status: { name, className, role, group,
-- bench, status, actual }; raiders sorted by status then name, bench after.
function RaidNight.roster()
  local item = ns.newestItem("RAID_NIGHT")
  if not item then return nil end
  local inGroup, guild = RaidNight.groupMembers(), guildStatus()
  local raiders, bench = {}, {}
  for _, entry in ipairs(type(item.payload.roster) == "table" and item.payload.roster or {}) do
    local name = type(entry) == "table" and ns.stripRealm(entry.name)
    if name then
      local member = inGroup[name]
      local raider = {
        name = name, className = entry.className, role = entry.role, group = tonumber(entry.group),
        bench = entry.bench and true or false, status = member and "in raid" or guild[name] or "unknown",
        actual = member and member.subgroup, index = member and member.index,
      }
      if raider.bench then bench[#bench + 1] = raider else raiders[#raiders + 1] = raider end
    end
  end
  local function byStatus(a, b)
    if a.status ~= b.status then return STATUS_ORDER[a.status] < STATUS_ORDER[b.status] end
    return a.name < b.name
  end
  sort(raiders, byStatus)
  sort(bench, byStatus)
  return raiders, bench, item
end

---------------------------------------------------------------------------
-- Actions
---------------------------------------------------------------------------

-- Invitations still waiting for an answer: name -> time by which it counts
-- as unanswered. People take seconds to accept, so the party is turned into
-- a raid on the roster changes that follow while any invitation is open,
-- not only while invitations are going out.
local outstanding = {}
local ANSWER_WAIT = 150

local function clock()
  return number(try(GetTime), 0)
end

local function openInvitations()
  local now, n = clock(), 0
  for name, deadline in pairs(outstanding) do
    if deadline < now then outstanding[name] = nil else n = n + 1 end
  end
  return n
end
RaidNight.openInvitations = openInvitations

local function convertWhenReady()
  local size, isRaid = ns.raidSize()
  if size >= 2 and not isRaid then try(api("C_PartyInfo", "ConvertToRaid", ConvertToRaid)) end
end

-- A roster change: whoever is in the group has answered; while anyone has
-- not, a party of two or more becomes a raid.
local function onRosterChange()
  if openInvitations() == 0 then return end
  for name in pairs(RaidNight.groupMembers()) do outstanding[name] = nil end
  convertWhenReady()
end

-- The system line of a declined invitation answers it.
local declinePattern
local function onSystemLine(line)
  if next(outstanding) == nil or type(line) ~= "string" then return end
  if type(ERR_DECLINE_GROUP_S) ~= "string" then return end
  declinePattern = declinePattern or ns.formatPattern(ERR_DECLINE_GROUP_S)
  local name = ns.stripRealm(line:match(declinePattern))
  if name then outstanding[name] = nil end
end

-- Invites every raider not benched, not in the group, not the player and not
-- known to be offline, one every 0.25 seconds; a party becomes a raid once
-- it has two members, for as long as invitations are unanswered.
function RaidNight.inviteAll()
  local raiders = RaidNight.roster()
  if not raiders then return ns.notify("No raid roster yet. Sync with the Companion app.", "error") end
  if not canLead() then return ns.notify("Only the raid leader or an assistant can invite.", "error") end
  local me, targets = ns.playerName(), {}
  for _, raider in ipairs(raiders) do
    if raider.status ~= "in raid" and raider.status ~= "offline" and raider.name ~= me then
      targets[#targets + 1] = raider.name
    end
  end
  if #targets == 0 then return ns.notify("Everyone signed up is already in the group (or offline).", "info") end
  ns.notify(format("Inviting %d player(s)...", #targets), "info")
  local invite = api("C_PartyInfo", "InviteUnit", InviteUnit)
  for i, name in ipairs(targets) do
    local function send()
      convertWhenReady()
      outstanding[name] = clock() + ANSWER_WAIT
      try(invite, name)
    end
    if hasTimers() then C_Timer.After((i - 1) * INVITE_STEP, send) else send() end
  end
  return targets
end

ns.eventFrame({ GROUP_ROSTER_UPDATE = onRosterChange, CHAT_MSG_SYSTEM = onSystemLine })

-- Moves raiders into their planned groups, swapping with someone not
-- planned there when the group is full.
function RaidNight.sortGroups()
  local raiders = RaidNight.roster()
  if not raiders then return ns.notify("No raid roster yet. Sync with the Companion app.", "error") end
  local _, isRaid = ns.raidSize()
  if not isRaid then return ns.notify("Sort groups works in a raid.", "error") end
  if try(InCombatLockdown) then return ns.notify("Not in combat.", "error") end
  if not canLead() then return ns.notify("Only the raid leader or an assistant can move players.", "error") end
  local planned, members = {}, {}
  for _, raider in ipairs(raiders) do planned[raider.name] = raider.group end
  for name, member in pairs(RaidNight.groupMembers()) do
    members[#members + 1] = { name = name, index = member.index, subgroup = member.subgroup }
  end
  sort(members, function(a, b) return a.index < b.index end)
  local function sizeOf(subgroup)
    local n = 0
    for _, m in ipairs(members) do
      if m.subgroup == subgroup then n = n + 1 end
    end
    return n
  end
  local moved = 0
  for _, m in ipairs(members) do
    local target = planned[m.name]
    if target and target >= 1 and target <= 8 and m.subgroup ~= target then
      if sizeOf(target) < 5 then
        try(SetRaidSubgroup, m.index, target)
        m.subgroup = target
        moved = moved + 1
      else
        for _, other in ipairs(members) do
          if other.subgroup == target and planned[other.name] ~= target then
            try(SwapRaidSubgroup, m.index, other.index)
            other.subgroup, m.subgroup = m.subgroup, target
            moved = moved + 1
            break
          end
        end
      end
    end
  end
  if moved == 0 then return ns.notify("Groups already match the plan.", "info") end
  ns.notify(format("Moved %d player(s) to their planned groups.", moved), "ok")
end

function RaidNight.readyCheck()
  if not canLead() then return ns.notify("Only the raid leader or an assistant can start a ready check.", "error") end
  try(DoReadyCheck)
end

function RaidNight.missing()
  local raiders = RaidNight.roster()
  if not raiders then return ns.notify("No raid roster yet. Sync with the Companion app.", "error") end
  local names = {}
  for _, raider in ipairs(raiders) do
    if raider.status ~= "in raid" then names[#names + 1] = raider.name end
  end
  if #names == 0 then return ns.notify("Nobody signed up is missing.", "ok") end
  ns.notify("Not in the group: " .. concat(names, ", "), "info")
end

---------------------------------------------------------------------------
-- The page
---------------------------------------------------------------------------

ns.ROW_KINDS.raider = {
  height = 30, striped = true,
  create = function(parent, width)
    local f = ns.UI.rowFrame(parent, width, 30)
    f.stripe = ns.makeFill(f, "panel")
    f.stripe:SetAllPoints(f)
    f.name = ns.makeText(f, "row", "text")
    f.name:SetPoint("LEFT", f, "LEFT", 10, 0)
    f.role = ns.makeText(f, "caps", "muted")
    f.role:SetPoint("LEFT", f, "LEFT", 170, 0)
    f.group = ns.makeText(f, "small", "text")
    f.group:SetPoint("LEFT", f, "LEFT", 260, 0)
    f.status = ns.makeText(f, "caps", "muted")
    f.status:SetPoint("RIGHT", f, "RIGHT", -10, 0)
    return f
  end,
  update = function(f, row)
    local r = row.raider
    f.name:SetText(r.name)
    f.name:SetTextColor(ns.rgb(ns.classColor(ns.normalizeClassName(r.className, r.className))))
    f.role:SetText(tostring(r.role or ""))
    local text = r.group and ("Group " .. r.group) or ""
    if r.actual and r.group and r.actual ~= r.group then text = format("%s (in %d)", text, r.actual) end
    f.group:SetText(text)
    f.status:SetText(r.status:upper())
    f.status:SetTextColor(ns.rgb(STATUS_COLORS[r.status]))
  end,
}

function RaidNight.rows()
  local raiders, bench = RaidNight.roster()
  if not raiders then
    return { { kind = "empty", title = "No raid roster yet",
      hint = "No raid roster yet. Sync with the Companion app." } }
  end
  local inRaid = 0
  for _, r in ipairs(raiders) do if r.status == "in raid" then inRaid = inRaid + 1 end end
  local rows = { { kind = "section", text = "Raiders", meta = format("%d/%d in the group", inRaid, #raiders) } }
  for _, raider in ipairs(raiders) do rows[#rows + 1] = { kind = "raider", raider = raider } end
  if #bench > 0 then
    rows[#rows + 1] = { kind = "section", text = "Bench", meta = tostring(#bench) }
    for _, raider in ipairs(bench) do rows[#rows + 1] = { kind = "raider", raider = raider } end
  end
  return rows
end

ns.builders.raidnight = function(page)
  page.list = ns.createList(page.body)
  page.list:SetAllPoints(page.body)
  ns.addAction(page, "Missing", "ghost", RaidNight.missing)
  ns.addAction(page, "Ready check", "default", RaidNight.readyCheck)
  ns.addAction(page, "Sort groups", "default", RaidNight.sortGroups)
  ns.addAction(page, "Invite all", "primary", function() RaidNight.inviteAll() end)
  -- The roster changes as invitations are answered and players move.
  page:RegisterEvent("GROUP_ROSTER_UPDATE")
  page:RegisterEvent("ENCOUNTER_START")
  page:SetScript("OnEvent", function(self)
    if self:IsVisible() then ns.refreshActivePage() end
  end)
end

ns.refreshers.raidnight = function(page)
  local _, _, item = RaidNight.roster()
  local event = item and type(item.payload.event) == "table" and item.payload.event or {}
  page.meta:SetText(item and tostring(event.title or "Raid night") or "Nothing planned yet")
  ns.renderList(page.list, RaidNight.rows(), ns.pageWidth())
end
