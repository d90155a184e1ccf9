-- Comms: the raid's copies of the addon tell each other about drops, awards
-- and council suggestions through addon messages under one prefix. Messages
-- come from other players: only the master looter may speak of drops and
-- awards, only leaders and assistants suggest, every field is checked, and
-- no received text can carry chat markup.
local _, ns = ...

local type, tostring, tonumber = type, tostring, tonumber
local concat, tremove = table.concat, table.remove
local lower, format = string.lower, string.format
local try, number, stripRealm = ns.try, ns.number, ns.stripRealm
local Loot = ns.Loot

local PREFIX = "ZWLOOT"
local SEND_EVERY = 0.2
local MAX_BYTES = 255
local MAX_ID = 40

local Comms = { PREFIX = PREFIX, queue = {} }
ns.Comms = Comms

local function now()
  return number(try(time), 0)
end

---------------------------------------------------------------------------
-- Building and splitting messages
---------------------------------------------------------------------------

-- A value as one field: its text with tabs and line breaks made spaces.
local function field(value)
  if value == nil then return "" end
  return (tostring(value):gsub("[\t\r\n]", " "))
end

function Comms.build(kind, ...)
  local parts = { kind }
  for i = 1, select("#", ...) do parts[i + 1] = field((select(i, ...))) end
  return ns.cutBytes(concat(parts, "\t"), MAX_BYTES)
end

-- The fields of a message split at tabs, empty ones kept (as nil) in place.
function Comms.split(message)
  local fields, n, start = {}, 0, 1
  while true do
    local tab = message:find("\t", start, true)
    n = n + 1
    local value = message:sub(start, tab and tab - 1 or nil)
    if value ~= "" then fields[n] = value end
    if not tab then break end
    start = tab + 1
  end
  return fields, n
end

-- Received text as plain data: no "|" (colour, link and texture codes).
local function text(value)
  if type(value) ~= "string" then return nil end
  value = value:gsub("|", "")
  if value == "" then return nil end
  return value
end

local function whole(value, maxDigits)
  if type(value) ~= "string" or #value > (maxDigits or 12) or not value:match("^%d+$") then return nil end
  return tonumber(value)
end

local function dropIdOf(value)
  if type(value) == "string" and #value <= MAX_ID and value:match("^[%w]+$") then return value end
end

---------------------------------------------------------------------------
-- Sending
---------------------------------------------------------------------------

local function channel()
  local size, isRaid = ns.raidSize()
  if size < 1 then return nil end
  return isRaid and "RAID" or "PARTY"
end

local function send(message)
  local where = channel()
  if not where then return end
  local sendFn = ns.api("C_ChatInfo", "SendAddonMessage") or SendAddonMessage
  try(sendFn, PREFIX, message, where)
end

local pumping = false

-- Sends the next message, then rests 0.2 seconds; stops when none waits.
local function pump()
  local message = tremove(Comms.queue, 1)
  if not message then
    pumping = false
    return
  end
  send(message)
  C_Timer.After(SEND_EVERY, pump)
end

-- Queues a message; one goes out every 0.2 seconds while any wait.
function Comms.send(kind, ...)
  if Loot.test or not channel() then return false end
  Comms.queue[#Comms.queue + 1] = Comms.build(kind, ...)
  if type(C_Timer) ~= "table" or type(C_Timer.After) ~= "function" then
    while #Comms.queue > 0 do send(tremove(Comms.queue, 1)) end
  elseif not pumping then
    pumping = true
    pump()
  end
  return true
end

ns.lootComms = {
  drop = function(drop)
    return Comms.send("D", drop.dropId, drop.at, drop.itemId, drop.quality, drop.boss, drop.itemName)
  end,
  award = function(drop)
    return Comms.send("A", drop.dropId, drop.winner, drop.winnerClass, drop.reason, drop.method,
      drop.awardedAt, drop.awardedBy)
  end,
  vote = function(dropId, candidate)
    return Comms.send("V", dropId, candidate)
  end,
}

---------------------------------------------------------------------------
-- Receiving
---------------------------------------------------------------------------

local function fromMasterLooter(sender)
  local ml = Loot.masterLooter()
  return ml ~= nil and lower(ml) == lower(sender)
end

local receive = {}

function receive.D(sender, f)
  local dropId, itemId = dropIdOf(f[2]), whole(f[4])
  if not fromMasterLooter(sender) or not dropId or not itemId then return false end
  if Loot.all()[dropId] then return false end
  Loot.addDrop({
    dropId = dropId, at = whole(f[3]) or now(), itemId = itemId, quality = whole(f[5], 1),
    boss = text(f[6]), itemName = text(f[7]),
  })
  return true
end

function receive.A(sender, f)
  local drop = Loot.all()[dropIdOf(f[2]) or ""]
  if not fromMasterLooter(sender) or type(drop) ~= "table" then return false end
  local awardedAt = whole(f[7]) or 0
  if awardedAt < number(drop.awardedAt, 0) then return false end
  drop.winner, drop.winnerClass = stripRealm(text(f[3])), text(f[4])
  drop.reason, drop.method = text(f[5]), text(f[6])
  drop.awardedAt, drop.awardedBy = awardedAt, stripRealm(text(f[8])) or sender
  local me = ns.Character.playerName()
  if drop.winner and me and lower(drop.winner) == lower(me) then
    ns.notify(format("You got %s.", drop.itemName or "an item"), "ok")
  end
  return true
end

function receive.V(sender, f)
  local dropId = dropIdOf(f[2])
  if not dropId then return false end
  local _, isRaid = ns.raidSize()
  if isRaid and number(Loot.raidRank(sender), 0) < 1 then return false end
  return Loot.setVote(dropId, sender, stripRealm(text(f[3])))
end

function Comms.onMessage(prefix, message, _, sender)
  if prefix ~= PREFIX or type(message) ~= "string" then return false end
  sender = stripRealm(ns.safeString(sender))
  local me = ns.Character.playerName()
  if not sender or sender == "" or (me and lower(sender) == lower(me)) then return false end
  local fields = Comms.split(message)
  local handler = receive[fields[1] or ""]
  if not handler or not handler(sender, fields) then return false end
  ns.refreshLoot()
  return true
end

local registerFn = ns.api("C_ChatInfo", "RegisterAddonMessagePrefix") or RegisterAddonMessagePrefix
try(registerFn, PREFIX)

ns.eventFrame({ CHAT_MSG_ADDON = Comms.onMessage })
