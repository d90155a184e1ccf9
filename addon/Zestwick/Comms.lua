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

-- The client throttles addon messages per prefix (a small burst, then about
-- one a second) and refuses a send over the limit; a refused message stays at
-- the head of the queue and is tried again a second later, so nothing is
-- lost and the order holds. A message refused for two minutes is dropped.
local RETRY_AFTER = 1
local MAX_TRIES = 120

local function channel()
  local size, isRaid = ns.raidSize()
  if size < 1 then return nil end
  return isRaid and "RAID" or "PARTY"
end

-- Whether the client took the message: older clients answer nothing or
-- true, newer ones a result code where 0 is success.
local function accepted(ok, result)
  if not ok then return false end
  if result == nil or result == true then return true end
  if type(result) == "number" then
    local codes = type(Enum) == "table" and type(Enum.SendAddonMessageResult) == "table"
      and Enum.SendAddonMessageResult
    return result == (codes and codes.Success or 0)
  end
  return false
end

-- "sent", "refused", or "gone" when the player is no longer in a group.
local function send(message)
  local where = channel()
  if not where then return "gone" end
  local sendFn = ns.api("C_ChatInfo", "SendAddonMessage") or SendAddonMessage
  if type(sendFn) ~= "function" then return "gone" end
  if accepted(pcall(sendFn, PREFIX, message, where)) then return "sent" end
  return "refused"
end

local pumping = false
local tries = 0

-- Sends the head of the queue; rests 0.2 seconds after a sent message and a
-- second after a refused one; stops when none waits.
local function pump()
  local message = Comms.queue[1]
  if not message then
    pumping = false
    return
  end
  local outcome = send(message)
  if outcome == "refused" then
    tries = tries + 1
    if tries < MAX_TRIES then return C_Timer.After(RETRY_AFTER, pump) end
    ns.addLog("addon message dropped after " .. tries .. " refused sends")
  end
  tremove(Comms.queue, 1)
  tries = 0
  C_Timer.After(SEND_EVERY, pump)
end

-- Queues a message; one goes out every 0.2 seconds while any wait, as the
-- client's throttle allows.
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

-- Group chat: the server drops lines sent faster than about one a second,
-- so announcements queue and go out one a second, on the group channel the
-- player is in when each line's turn comes (a chat line outside a group).
local CHAT_EVERY = 1
Comms.chatQueue = {}
local chatting = false

local function sayNext()
  local entry = tremove(Comms.chatQueue, 1)
  if not entry then
    chatting = false
    return
  end
  local size, isRaid = ns.raidSize()
  if size < 1 then
    ns.say(entry.text)
  else
    local where = "PARTY"
    if isRaid then where = entry.warn and Loot.isLeadOrAssist() and "RAID_WARNING" or "RAID" end
    try(SendChatMessage, entry.text, where)
  end
  C_Timer.After(CHAT_EVERY, sayNext)
end

-- Queues a group chat line; `warn` asks for a raid warning where allowed.
function Comms.chat(line, warn)
  Comms.chatQueue[#Comms.chatQueue + 1] = { text = line, warn = warn }
  if type(C_Timer) ~= "table" or type(C_Timer.After) ~= "function" then
    tremove(Comms.chatQueue, 1)
    local _, isRaid = ns.raidSize()
    local where = isRaid and (warn and Loot.isLeadOrAssist() and "RAID_WARNING" or "RAID") or "PARTY"
    return try(SendChatMessage, line, where)
  end
  if not chatting then
    chatting = true
    sayNext()
  end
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
