-- Raid: the raid night's local record: attendance snapshots, the boss
-- encounters that ended, and the rare-or-better loot seen in raid chat.
local _, ns = ...

local type, ipairs, tonumber = type, ipairs, tonumber
local tinsert, tremove = table.insert, table.remove
local try, number, safeString, stripRealm = ns.try, ns.number, ns.safeString, ns.stripRealm

local SNAPSHOT_INTERVAL = 300
local TICK_SECONDS = 60
local BOSS_WINDOW = 900
local MAX_ENCOUNTERS, MAX_LOOT, MAX_AWARDS = 100, 300, 300

-- Link colours of the loot worth recording: rare, epic, legendary.
local LOOT_COLOURS = { ["0070dd"] = true, a335ee = true, ff8000 = true }

local function now()
  return number(try(time), 0)
end

local function list(key)
  local db = ns.getDb()
  if type(db[key]) ~= "table" then db[key] = {} end
  return db[key]
end

-- Removes entries that are not tables or are older than the keep time, then
-- cuts the list to `max` entries, dropping from the end (the oldest).
function ns.pruneRecords(records, max)
  if type(records) ~= "table" then return records end
  local oldest = now() - ns.KEEP_SECONDS
  for i = #records, 1, -1 do
    local entry = records[i]
    if type(entry) ~= "table" or number(entry.at, 0) < oldest then tremove(records, i) end
  end
  for i = #records, (max or #records) + 1, -1 do records[i] = nil end
  return records
end

---------------------------------------------------------------------------
-- Where the player is
---------------------------------------------------------------------------

function ns.inRaidGroup()
  local size, isRaid = ns.raidSize()
  return isRaid and size > 0
end

function ns.inRaidInstance()
  local inInstance, kind = try(IsInInstance)
  return inInstance and kind == "raid" or false
end

local function zone()
  return safeString((try(GetRealZoneText))) or safeString((try(GetZoneText)))
end
ns.zoneName = zone

---------------------------------------------------------------------------
-- Raid snapshots
---------------------------------------------------------------------------

-- Stores who is in the raid; the member count, or nil outside a raid.
function ns.captureRaid()
  local size, isRaid = ns.raidSize()
  if not isRaid or size < 1 then return nil end
  local members = {}
  for i = 1, size do
    local name, _, subgroup, _, className, fileName, memberZone, online = try(GetRaidRosterInfo, i)
    name = safeString(name)
    if name then
      members[#members + 1] = {
        name = name, className = ns.normalizeClassName(fileName, safeString(className)),
        group = number(subgroup), zone = safeString(memberZone), online = online and true or false,
      }
    end
  end
  if #members == 0 then return nil end
  local raids = list("raids")
  tinsert(raids, 1, { at = now(), size = #members, zone = zone(), members = members })
  ns.pruneRecords(raids, ns.MAX_RAID_SNAPSHOTS)
  return #members
end

local function inRaidNight()
  return ns.inRaidGroup() and ns.inRaidInstance()
end

local function snapshotDuringRaid()
  if inRaidNight() then ns.captureRaid() end
end

-- The ticker's check: a snapshot when the newest is 300 seconds old.
local function snapshotIfDue()
  if not inRaidNight() then return end
  local newest = list("raids")[1]
  if type(newest) == "table" and now() - number(newest.at, 0) < SNAPSHOT_INTERVAL then return end
  ns.captureRaid()
end
ns.snapshotIfDue = snapshotIfDue

---------------------------------------------------------------------------
-- Encounters
---------------------------------------------------------------------------

local lastEncounter

function ns.recordEncounter(id, name, difficulty, size, success)
  name = safeString(name)
  if not name then return nil end
  local record = {
    at = now(), id = number(id), name = name, difficulty = number(difficulty), size = number(size),
    kill = success == 1 or success == true, zone = zone(),
  }
  local encounters = list("encounters")
  tinsert(encounters, 1, record)
  ns.pruneRecords(encounters, MAX_ENCOUNTERS)
  lastEncounter = record
  return record
end

function ns.lastEncounter()
  return lastEncounter
end

-- The boss killed within the last 15 minutes, or nil.
function ns.recentBoss()
  local e = lastEncounter
  if e and e.kill and now() - e.at < BOSS_WINDOW then return e.name end
end

---------------------------------------------------------------------------
-- Loot seen in chat
---------------------------------------------------------------------------

-- A client format string as an anchored pattern: "%s" captures one or more
-- characters, "%d" digits, everything else matches itself.
function ns.formatPattern(fmt)
  if type(fmt) ~= "string" or fmt == "" then return nil end
  local out, i = { "^" }, 1
  while i <= #fmt do
    local c = fmt:sub(i, i)
    local conversion = c == "%" and fmt:sub(i + 1, i + 1)
    if conversion == "s" then
      out[#out + 1] = "(.+)"
      i = i + 2
    elseif conversion == "d" then
      out[#out + 1] = "(%d+)"
      i = i + 2
    elseif conversion == "%" then
      out[#out + 1] = "%%"
      i = i + 2
    else
      out[#out + 1] = c:match("[%^%$%(%)%%%.%[%]%*%+%-%?]") and "%" .. c or c
      i = i + 1
    end
  end
  out[#out + 1] = "$"
  return table.concat(out)
end

local function patterns(names)
  local found = {}
  for _, name in ipairs(names) do
    local pattern = ns.formatPattern(_G[name])
    if pattern then found[#found + 1] = pattern end
  end
  return found
end

local othersPatterns, selfPatterns

local function readLootLine(message)
  othersPatterns = othersPatterns or patterns({ "LOOT_ITEM", "LOOT_ITEM_MULTIPLE" })
  selfPatterns = selfPatterns or patterns({ "LOOT_ITEM_SELF", "LOOT_ITEM_SELF_MULTIPLE" })
  for _, pattern in ipairs(othersPatterns) do
    local player, link = message:match(pattern)
    if player then return player, link end
  end
  for _, pattern in ipairs(selfPatterns) do
    local link = message:match(pattern)
    if link then return ns.Character.playerName(), link end
  end
end

function ns.onLootMessage(message)
  message = safeString(message)
  if not message or not inRaidNight() then return nil end
  local player, link = readLootLine(message)
  player = stripRealm(player)
  if not player or player == "" or type(link) ~= "string" then return nil end
  local colour = link:match("|cff(%x%x%x%x%x%x)|Hitem:")
  local itemId = tonumber(link:match("|Hitem:(%d+)") or "")
  if not colour or not LOOT_COLOURS[colour:lower()] or not itemId then return nil end
  local record = {
    at = now(), player = player, itemId = itemId, itemName = ns.itemNameFromLink(link),
    boss = ns.recentBoss(), zone = zone(),
  }
  local log = list("lootLog")
  tinsert(log, 1, record)
  ns.pruneRecords(log, MAX_LOOT)
  return record
end

---------------------------------------------------------------------------
-- Events
---------------------------------------------------------------------------

local function onLoadingScreen()
  local db = ns.getDb()
  ns.pruneRecords(db.encounters, MAX_ENCOUNTERS)
  ns.pruneRecords(db.lootLog, MAX_LOOT)
  ns.pruneRecords(db.awards, MAX_AWARDS)
  if ns.Loot and ns.Loot.prune then ns.Loot.prune() end
  snapshotDuringRaid()
end

local handlers = {
  ENCOUNTER_START = snapshotDuringRaid,
  ENCOUNTER_END = function(...)
    ns.recordEncounter(...)
    snapshotDuringRaid()
  end,
  CHAT_MSG_LOOT = ns.onLootMessage,
  PLAYER_ENTERING_WORLD = onLoadingScreen,
}

-- A frame running `byEvent[event](...)` for each event it names, every
-- registration and every call protected; an error goes to the activity log.
function ns.eventFrame(byEvent)
  local frame = CreateFrame("Frame")
  for event in pairs(byEvent) do pcall(frame.RegisterEvent, frame, event) end
  frame:SetScript("OnEvent", function(_, event, ...)
    local ok, err = pcall(byEvent[event], ...)
    if not ok then ns.addLog(event .. " failed: " .. tostring(err)) end
  end)
  return frame
end

ns.eventFrame(handlers)

if type(C_Timer) == "table" and type(C_Timer.NewTicker) == "function" then
  C_Timer.NewTicker(TICK_SECONDS, function() pcall(snapshotIfDue) end)
end
