-- Loot: the guild's loot distribution in game. The master looter's client
-- records every item of a loot window as a drop and hands drops out (by
-- master loot when it can, else by announcing); free rolls; the council's
-- candidates and the raid leaders' suggestions.
local _, ns = ...

local type, ipairs, pairs, tostring, tonumber = type, ipairs, pairs, tostring, tonumber
local format, lower = string.format, string.lower
local tinsert, tremove, sort = table.insert, table.remove, table.sort
local random, floor = math.random, math.floor
local try, number, safeString, stripRealm = ns.try, ns.number, ns.safeString, ns.stripRealm

local Loot = {}
ns.Loot = Loot

local TONIGHT = 21600
local ROLL_SECONDS = 20
local MAX_DROPS, MAX_AWARDS = 400, 300
local DEFAULT_MIN_QUALITY = 4
local MAX_CANDIDATES = 40
local TEST_PREFIX = "|cffe4c455[test raid]|r "

-- Qualities for link colours of items the client has not cached.
local QUALITY_BY_COLOUR = { ["1eff00"] = 2, ["0070dd"] = 3, a335ee = 4, ff8000 = 5 }

Loot.REASONS = { DISENCHANT = "Disenchant", BANK = "Guild bank", FREE_ROLL = "Free roll" }

Loot.window = nil
Loot.roll = nil
Loot.votes = {}
Loot.test = nil

local function now()
  return number(try(time), 0)
end

local function playerName()
  return ns.Character.playerName()
end

-- A typed or delivered name, realm stripped, without "|" so it cannot carry
-- chat markup into the announcements.
local function cleanName(name)
  name = stripRealm(ns.trim(name))
  name = name and name:gsub("|", "")
  if name ~= "" then return name end
end

local function sameName(a, b)
  return type(a) == "string" and type(b) == "string" and lower(a) == lower(b)
end

-- Redraws the loot page when the window is showing it.
function ns.refreshLoot()
  local frame = ns.mainFrame
  if type(frame) ~= "table" or frame.activePage ~= "council" or type(ns.refreshActivePage) ~= "function" then
    return
  end
  if try(frame.IsShown, frame) then pcall(ns.refreshActivePage) end
end

local function showLootPage()
  if type(ns.openMain) == "function" then pcall(ns.openMain, "council") end
end
Loot.showPage = showLootPage

---------------------------------------------------------------------------
-- Rules and council from the inbox
---------------------------------------------------------------------------

function Loot.rules()
  local item = ns.firstItem("LOOT_RULES")
  local payload = item and item.payload or {}
  return {
    disenchanter = ns.trim(payload.disenchanter), banker = ns.trim(payload.banker),
    autoDisenchant = payload.autoDisenchant == true,
    minQuality = number(payload.minQuality, DEFAULT_MIN_QUALITY),
  }
end

-- The council's list: { event, items }, from the pretend raid while one runs.
function Loot.council()
  if Loot.test then return { event = { title = "Test raid" }, items = Loot.test.council } end
  local newest = ns.newestItem("COUNCIL")
  local payload = newest and newest.payload
  if type(payload) ~= "table" then return { items = {} } end
  local items = {}
  for _, item in ipairs(type(payload.items) == "table" and payload.items or {}) do
    if type(item) == "table" and number(item.itemId) then items[#items + 1] = item end
  end
  return { event = type(payload.event) == "table" and payload.event or nil, items = items }
end

function Loot.councilFor(itemId)
  itemId = number(itemId)
  for _, item in ipairs(Loot.council().items) do
    if number(item.itemId) == itemId then return item end
  end
end

function Loot.candidates(itemId)
  local item = Loot.councilFor(itemId)
  local list = {}
  for _, c in ipairs(item and type(item.candidates) == "table" and item.candidates or {}) do
    if type(c) == "table" and safeString(c.name) then list[#list + 1] = c end
  end
  return list
end

---------------------------------------------------------------------------
-- Who may do what
---------------------------------------------------------------------------

local function rosterEntry(index)
  local name, rank, subgroup, _, className, fileName = try(GetRaidRosterInfo, index)
  return safeString(name), number(rank, 0), subgroup, className, fileName
end

-- The master looter's name (realm stripped), or nil without master loot.
function Loot.masterLooter()
  if Loot.test then return playerName() end
  local method, partyIndex, raidIndex
  if type(GetLootMethod) == "function" then
    method, partyIndex, raidIndex = try(GetLootMethod)
  else
    method, partyIndex, raidIndex = try(ns.api("C_PartyInfo", "GetLootMethod"))
  end
  if method ~= "master" and method ~= 2 then return nil end
  if partyIndex == 0 then return playerName() end
  if number(raidIndex) then return stripRealm((rosterEntry(raidIndex))) end
  if number(partyIndex) then return stripRealm(safeString((try(UnitName, "party" .. partyIndex)))) end
end

function Loot.isMasterLooter()
  local ml = Loot.masterLooter()
  return ml ~= nil and sameName(ml, playerName())
end

function Loot.isLeadOrAssist()
  if Loot.test then return true end
  if try(UnitIsGroupLeader, "player") or try(UnitIsGroupAssistant, "player") then return true end
  if try(IsRaidLeader) or try(IsRaidOfficer) or try(IsPartyLeader) then return true end
  return false
end

function Loot.canAward()
  if Loot.test then return true end
  if Loot.masterLooter() then return Loot.isMasterLooter() end
  return Loot.isLeadOrAssist()
end

-- The raid rank of a member by name (2 leader, 1 assistant, 0 member), or nil.
function Loot.raidRank(name)
  local size, isRaid = ns.raidSize()
  if not isRaid then return nil end
  for i = 1, size do
    local member, rank = rosterEntry(i)
    if sameName(stripRealm(member), name) then return rank end
  end
end

-- A member's class name from the raid or party roster.
function Loot.rosterClass(name)
  name = stripRealm(name)
  if not name then return nil end
  if Loot.test then
    for _, raider in ipairs(Loot.test.roster) do
      if sameName(raider.name, name) then return raider.className end
    end
    return nil
  end
  local size, isRaid = ns.raidSize()
  if isRaid then
    for i = 1, size do
      local member, _, _, className, fileName = rosterEntry(i)
      if sameName(stripRealm(member), name) then return ns.normalizeClassName(fileName, safeString(className)) end
    end
    return nil
  end
  local units = { "player" }
  for i = 1, 4 do units[#units + 1] = "party" .. i end
  for _, unit in ipairs(units) do
    if sameName(stripRealm(safeString((try(UnitName, unit)))), name) then
      local localized, fileName = try(UnitClass, unit)
      return ns.normalizeClassName(fileName, safeString(localized))
    end
  end
end

---------------------------------------------------------------------------
-- Drops
---------------------------------------------------------------------------

-- The drops table: the saved one, or the pretend raid's. Reading creates no
-- saved table; Loot.addDrop does.
function Loot.all()
  if Loot.test then return Loot.test.drops end
  local drops = ns.getDb().drops
  return type(drops) == "table" and drops or {}
end

function Loot.addDrop(drop)
  local db = ns.getDb()
  if not Loot.test and type(db.drops) ~= "table" then db.drops = {} end
  Loot.all()[drop.dropId] = drop
  return drop
end

-- Removes drops that are not tables or older than the keep time, then the
-- oldest beyond 400.
function Loot.prune()
  local db = ns.getDb()
  if type(db.drops) ~= "table" then return end
  local oldest, kept = now() - ns.KEEP_SECONDS, {}
  for id, drop in pairs(db.drops) do
    if type(drop) ~= "table" or number(drop.at, 0) < oldest then
      db.drops[id] = nil
    else
      kept[#kept + 1] = { id = id, at = number(drop.at, 0) }
    end
  end
  if #kept <= MAX_DROPS then return end
  sort(kept, function(a, b)
    if a.at ~= b.at then return a.at > b.at end
    return tostring(a.id) < tostring(b.id)
  end)
  for i = MAX_DROPS + 1, #kept do db.drops[kept[i].id] = nil end
end

-- Drops of the last `seconds`, newest first.
function Loot.recent(seconds)
  local since, found = now() - (seconds or TONIGHT), {}
  for _, drop in pairs(Loot.all()) do
    if type(drop) == "table" and number(drop.at, 0) >= since then found[#found + 1] = drop end
  end
  sort(found, function(a, b)
    local aAt, bAt = number(a.at, 0), number(b.at, 0)
    if aAt ~= bAt then return aAt > bAt end
    return tostring(a.dropId) > tostring(b.dropId)
  end)
  return found
end

-- An item's text for chat: the client's link, else the name, else the id.
function Loot.link(drop)
  local _, link = ns.itemInfo(drop.itemId)
  if link then return link end
  if safeString(drop.itemName) then return drop.itemName end
  return "item " .. tostring(drop.itemId)
end

local dropCounter = 0

local function newDropId(at)
  local id = format("d%d%04x%02d", at, random(0, 65535), dropCounter)
  dropCounter = (dropCounter + 1) % 100
  return id
end

local function itemQuality(itemId, link)
  local _, _, quality = ns.itemInfo(itemId)
  if quality then return quality end
  local colour = type(link) == "string" and link:match("|cff(%x%x%x%x%x%x)")
  return colour and QUALITY_BY_COLOUR[colour:lower()]
end

local function lootSource(slot)
  local guid = safeString((try(GetLootSourceInfo, slot)))
  if guid then return guid end
  local boss = ns.recentBoss()
  if boss then return "boss:" .. boss end
  return safeString((try(UnitName, "target"))) or "?"
end

-- The open window's slots at or above the minimum quality.
local function readWindow(minQuality)
  local slots = {}
  for slot = 1, number(try(GetNumLootItems), 0) do
    local link = safeString((try(GetLootSlotLink, slot)))
    local itemId = ns.itemIdFromLink(link)
    local quality = itemId and itemQuality(itemId, link)
    if itemId and quality and quality >= minQuality then
      local _, name = try(GetLootSlotInfo, slot)
      slots[#slots + 1] = {
        slot = slot, itemId = itemId, link = link, quality = quality, source = lootSource(slot),
        name = safeString(name) or ns.itemNameFromLink(link),
      }
    end
  end
  return slots
end

-- A drop of the same corpse and item within tonight that no slot claimed.
local function reusableDrop(entry, claimed)
  local since = now() - TONIGHT
  for id, drop in pairs(Loot.all()) do
    if type(drop) == "table" and not claimed[id] and drop.source == entry.source
      and number(drop.itemId) == entry.itemId and number(drop.at, 0) >= since then
      return drop
    end
  end
end

function Loot.onLootOpened()
  if Loot.test then return end
  local slots = readWindow(Loot.rules().minQuality)
  Loot.window = slots
  local master, onCouncil = Loot.isMasterLooter(), false
  local claimed = {}
  for _, entry in ipairs(slots) do
    if Loot.councilFor(entry.itemId) then onCouncil = true end
    if master then
      local drop = reusableDrop(entry, claimed)
      if not drop then
        local at = now()
        drop = {
          dropId = newDropId(at), at = at, itemId = entry.itemId, itemName = entry.name,
          quality = entry.quality, boss = ns.recentBoss(), source = entry.source,
        }
        Loot.addDrop(drop)
        ns.lootComms.drop(drop)
      end
      claimed[drop.dropId] = true
      entry.dropId = drop.dropId
    end
  end
  if #slots > 0 and (master or onCouncil) then showLootPage() end
  ns.refreshLoot()
end

---------------------------------------------------------------------------
-- Announcing, awarding, undoing
---------------------------------------------------------------------------

function Loot.announce(text)
  text = ns.cutBytes(tostring(text), 255)
  if Loot.test then return ns.chatLine(TEST_PREFIX .. text) end
  local size, isRaid = ns.raidSize()
  if size < 1 then return ns.say(text) end
  -- Lines are paced so the server's chat limit never drops one.
  if ns.Comms and ns.Comms.chat then return ns.Comms.chat(text, true) end
  local channel = "PARTY"
  if isRaid then channel = Loot.isLeadOrAssist() and "RAID_WARNING" or "RAID" end
  try(SendChatMessage, text, channel)
end

local function windowSlot(dropId)
  for _, entry in ipairs(Loot.window or {}) do
    if entry.dropId == dropId then return entry.slot end
  end
end

-- Gives the item by master loot when the corpse is open; whether it did.
local function giveByMasterLoot(dropId, player)
  if Loot.test or not Loot.isMasterLooter() or try(InCombatLockdown) then return false end
  local slot = windowSlot(dropId)
  if not slot then return false end
  for i = 1, MAX_CANDIDATES do
    local candidate = safeString((try(GetMasterLootCandidate, slot, i)))
    if candidate and sameName(stripRealm(candidate), player) then
      try(GiveMasterLoot, slot, i)
      return true
    end
  end
  return false
end

local function awardsList()
  local db = ns.getDb()
  if type(db.awards) ~= "table" then db.awards = {} end
  return db.awards
end

function Loot.award(dropId, player, reason)
  local drop = Loot.all()[dropId]
  player = cleanName(player)
  if type(drop) ~= "table" or not player then return false end
  local method = giveByMasterLoot(dropId, player) and "master" or "announce"
  drop.winner, drop.winnerClass = player, Loot.rosterClass(player)
  drop.reason, drop.method = reason or "COUNCIL", method
  drop.awardedBy, drop.awardedAt = playerName(), now()
  if drop.reason == "COUNCIL" and not Loot.test then
    local awards = awardsList()
    tinsert(awards, 1, {
      at = drop.awardedAt, itemId = drop.itemId, itemName = drop.itemName, player = player,
      boss = drop.boss, awardedBy = drop.awardedBy, method = method,
    })
    ns.pruneRecords(awards, MAX_AWARDS)
  end
  Loot.announce(format("%s -> %s (%s)", Loot.link(drop), player, Loot.REASONS[drop.reason] or "loot council"))
  ns.lootComms.award(drop)
  ns.refreshLoot()
  return true, method
end

function Loot.undo(dropId)
  local drop = Loot.all()[dropId]
  if type(drop) ~= "table" or not drop.winner then return false end
  if drop.reason == "COUNCIL" and not Loot.test then
    local awards = awardsList()
    for i = #awards, 1, -1 do
      local a = awards[i]
      if type(a) == "table" and a.itemId == drop.itemId and a.player == drop.winner and a.at == drop.awardedAt then
        tremove(awards, i)
      end
    end
  end
  Loot.announce(format("%s: award to %s taken back", Loot.link(drop), drop.winner))
  drop.winner, drop.winnerClass, drop.reason, drop.method = nil, nil, nil, nil
  drop.awardedBy, drop.awardedAt = playerName(), now()
  ns.lootComms.award(drop)
  ns.refreshLoot()
  return true
end

-- Drops of the open window without a winner and without council candidates.
function Loot.unwanted()
  local found, drops = {}, Loot.all()
  local window = Loot.test and Loot.test.window or Loot.window
  for _, entry in ipairs(window or {}) do
    local drop = entry.dropId and drops[entry.dropId]
    if type(drop) == "table" and not drop.winner and #Loot.candidates(drop.itemId) == 0 then
      found[#found + 1] = drop
    end
  end
  return found
end

function Loot.disenchantUnwanted()
  local disenchanter = Loot.rules().disenchanter
  if not disenchanter then return 0 end
  local n = 0
  for _, drop in ipairs(Loot.unwanted()) do
    if Loot.award(drop.dropId, disenchanter, "DISENCHANT") then n = n + 1 end
  end
  return n
end

---------------------------------------------------------------------------
-- Free rolls
---------------------------------------------------------------------------

function Loot.startRoll(dropId)
  local drop = Loot.all()[dropId]
  if type(drop) ~= "table" or Loot.roll then return false end
  local roll = { dropId = dropId, endsAt = number(try(GetTime), 0) + ROLL_SECONDS, rolls = {}, order = {} }
  Loot.roll = roll
  if type(C_Timer) == "table" and type(C_Timer.After) == "function" then
    C_Timer.After(ROLL_SECONDS, function()
      if Loot.roll == roll then Loot.finishRoll() end
    end)
  end
  Loot.announce(format("Free roll: %s - /roll now (20s)", Loot.link(drop)))
  if Loot.test and ns.TestRaid then ns.TestRaid.rollStarted(roll) end
  ns.refreshLoot()
  return true
end

-- Seconds left in the running roll.
function Loot.rollLeft()
  local roll = Loot.roll
  if not roll then return nil end
  return math.max(0, floor(roll.endsAt - number(try(GetTime), 0) + 0.5))
end

-- A player's roll; only the first one counts.
function Loot.addRoll(name, value)
  local roll = Loot.roll
  name, value = stripRealm(name), number(value)
  if not roll or not name or name == "" or not value then return false end
  local key = lower(name)
  if roll.rolls[key] then return false end
  roll.rolls[key] = { name = name, value = value }
  roll.order[#roll.order + 1] = key
  ns.refreshLoot()
  return true
end

-- The best roll so far: the highest, the earlier roller on ties.
function Loot.bestRoll()
  local roll, best = Loot.roll, nil
  for _, key in ipairs(roll and roll.order or {}) do
    local entry = roll.rolls[key]
    if not best or entry.value > best.value then best = entry end
  end
  return best
end

function Loot.finishRoll()
  local roll = Loot.roll
  if not roll then return nil end
  local best = Loot.bestRoll()
  Loot.roll = nil
  local drop = Loot.all()[roll.dropId]
  if type(drop) ~= "table" then return nil end
  if not best then
    Loot.announce(format("Free roll for %s: nobody rolled", Loot.link(drop)))
  elseif not drop.winner then
    Loot.award(roll.dropId, best.name, "FREE_ROLL")
  end
  ns.refreshLoot()
  return best
end

local rollPattern

function Loot.onSystemMessage(message)
  if not Loot.roll then return end
  message = safeString(message)
  rollPattern = rollPattern or ns.formatPattern(RANDOM_ROLL_RESULT or "%s rolls %d (%d-%d)")
  if not message or not rollPattern then return end
  local name, value, low, high = message:match(rollPattern)
  if name and tonumber(low) == 1 and tonumber(high) == 100 then Loot.addRoll(name, value) end
end

---------------------------------------------------------------------------
-- Council suggestions
---------------------------------------------------------------------------

-- Records a voter's suggestion, or withdraws it (empty candidate).
function Loot.setVote(dropId, voter, candidate)
  if type(dropId) ~= "string" or not voter then return false end
  Loot.votes[dropId] = Loot.votes[dropId] or {}
  Loot.votes[dropId][voter] = candidate
  return true
end

function Loot.vote(dropId, candidate)
  local me = playerName()
  candidate = cleanName(candidate)
  if not me or not candidate then return false end
  if sameName(Loot.myVote(dropId), candidate) then candidate = nil end
  Loot.setVote(dropId, me, candidate)
  ns.lootComms.vote(dropId, candidate)
  ns.refreshLoot()
  return true
end

function Loot.myVote(dropId)
  local votes = Loot.votes[dropId]
  return votes and votes[playerName()]
end

-- Per lower-cased candidate: { count, voters }.
function Loot.voteCounts(dropId)
  local counts = {}
  for voter, candidate in pairs(Loot.votes[dropId] or {}) do
    local key = lower(candidate)
    counts[key] = counts[key] or { count = 0, voters = {} }
    counts[key].count = counts[key].count + 1
    counts[key].voters[#counts[key].voters + 1] = voter
  end
  for _, entry in pairs(counts) do sort(entry.voters) end
  return counts
end

---------------------------------------------------------------------------
-- Events
---------------------------------------------------------------------------

local function onLootRoll(rollId)
  local link = safeString((try(GetLootRollItemLink, rollId)))
  local first = Loot.candidates(ns.itemIdFromLink(link))[1]
  if first then
    ns.say(format("council for %s: %s (%s)", link, ns.plain(first.name), ns.plain(first.reason or "")))
  end
end

local handlers = {
  LOOT_OPENED = Loot.onLootOpened,
  LOOT_CLOSED = function()
    Loot.window = nil
    ns.refreshLoot()
  end,
  LOOT_SLOT_CLEARED = ns.refreshLoot,
  START_LOOT_ROLL = onLootRoll,
  CHAT_MSG_SYSTEM = Loot.onSystemMessage,
  PLAYER_ENTERING_WORLD = function() Loot.window = nil end,
}

ns.eventFrame(handlers)
