-- Core: the shared namespace, the constants and the small utilities every
-- other file of the addon uses. Loaded first.
local ADDON_NAME, ns = ...
ns.ADDON_NAME = ADDON_NAME

local type, tostring, tonumber, select, pcall = type, tostring, tonumber, select, pcall
local floor = math.floor
local format = string.format

---------------------------------------------------------------------------
-- Constants
---------------------------------------------------------------------------

ns.PREFIX = "ZW1:"
ns.ADDON_VERSION = "0.18.2"
ns.MEDIA = "Interface\\AddOns\\Zestwick\\Media\\"
ns.ADDON_ICON = ns.MEDIA .. "Zestwick.tga"
ns.KEEP_SECONDS = 604800
ns.CHAT_PREFIX = "|cffff9e1aZestwick:|r "
ns.PROTOCOL = 1
ns.SCHEMA_VERSION = 2
ns.WISHLIST_MODEL = 2
ns.B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
ns.MAX_RAID_SNAPSHOTS = 60

-- Equipment slots as { slot id, slot name }, in the order gear is listed.
ns.INVENTORY_SLOTS = {
  { 1, "HEAD" }, { 2, "NECK" }, { 3, "SHOULDER" }, { 15, "BACK" }, { 5, "CHEST" },
  { 9, "WRIST" }, { 10, "HANDS" }, { 6, "WAIST" }, { 7, "LEGS" }, { 8, "FEET" },
  { 11, "FINGER0" }, { 12, "FINGER1" }, { 13, "TRINKET0" }, { 14, "TRINKET1" },
  { 16, "MAINHAND" }, { 17, "OFFHAND" }, { 18, "RANGED" },
}

ns.CLASS_BY_FILE = {
  DRUID = "Druid", HUNTER = "Hunter", MAGE = "Mage", PALADIN = "Paladin", PRIEST = "Priest",
  ROGUE = "Rogue", SHAMAN = "Shaman", WARLOCK = "Warlock", WARRIOR = "Warrior",
}

ns.CLASS_COLORS = {
  Druid = "ff7c0a", Hunter = "aad372", Mage = "3fc7eb", Paladin = "f48cba", Priest = "ffffff",
  Rogue = "fff468", Shaman = "0070dd", Warlock = "8788ee", Warrior = "c69b6d",
}

ns.MARKER_ICONS = {
  star = 1, circle = 2, diamond = 3, triangle = 4, moon = 5, square = 6, cross = 7, skull = 8,
}

ns.QUALITY_HEX = {
  [0] = "9d9d9d", [1] = "ffffff", [2] = "1eff00", [3] = "0070dd",
  [4] = "a335ee", [5] = "ff8000", [6] = "e6cc80",
}

ns.QUALITY_BY_NAME = {
  poor = 0, common = 1, uncommon = 2, rare = 3, epic = 4, legendary = 5, artifact = 6,
}

ns.WHITE_TEXTURE = "Interface\\Buttons\\WHITE8X8"
ns.ICON_FALLBACK = "Interface\\Icons\\INV_Misc_QuestionMark"

-- Main window geometry, in pixels.
ns.WINDOW = {
  width = 1000, height = 680, minWidth = 820, minHeight = 520,
  sidebar = 188, header = 64, statusBar = 24, padding = 20,
}

---------------------------------------------------------------------------
-- Chat
---------------------------------------------------------------------------

-- One raw line in the chat frame.
function ns.chatLine(text)
  local frame = DEFAULT_CHAT_FRAME
  if frame and frame.AddMessage then
    pcall(frame.AddMessage, frame, text)
  elseif print then
    print(text)
  end
end

function ns.say(message)
  ns.chatLine(ns.CHAT_PREFIX .. tostring(message))
end

-- Until the window exists, a notification is a chat line.
function ns.notify(message)
  ns.say(message)
end

---------------------------------------------------------------------------
-- Calling the client safely
---------------------------------------------------------------------------

local function pack(...)
  return { n = select("#", ...), ... }
end
ns.pack = pack

local function passResults(ok, ...)
  if ok then return ... end
end

-- Calls fn protected; its results, or nothing when it is missing or raised.
-- The results pass straight through: no table per call, since captures call
-- this for every guild member and every talent.
function ns.try(fn, ...)
  if type(fn) ~= "function" then return end
  return passResults(pcall(fn, ...))
end
local try = ns.try

-- The function `name` of the client table `space` (such as C_Traits), or nil.
function ns.api(space, name)
  local tbl = _G[space]
  if type(tbl) ~= "table" then return nil end
  local ok, fn = pcall(function() return tbl[name] end)
  if ok and type(fn) == "function" then return fn end
end

function ns.number(value, fallback)
  local n = tonumber(value)
  if n and n == n then return n end
  return fallback
end
local number = ns.number

-- The group size and whether it is a raid, on modern and older clients.
function ns.raidSize()
  if type(IsInRaid) == "function" and type(GetNumGroupMembers) == "function" then
    local size = number(try(GetNumGroupMembers), 0)
    return size, try(IsInRaid) and true or false
  end
  local raid = number(try(GetNumRaidMembers), 0)
  if raid > 0 then return raid, true end
  local party = number(try(GetNumPartyMembers), 0)
  if party > 0 then return party + 1, false end
  return 0, false
end

---------------------------------------------------------------------------
-- Texts
---------------------------------------------------------------------------

function ns.isSecret(value)
  if type(issecretvalue) ~= "function" then return false end
  local ok, secret = pcall(issecretvalue, value)
  return ok and secret and true or false
end
local isSecret = ns.isSecret

-- Every text read from the client passes here: non-empty, non-secret text or nil.
function ns.safeString(value)
  if type(value) ~= "string" or isSecret(value) or value == "" then return nil end
  return value
end

function ns.stripRealm(name)
  if type(name) ~= "string" or isSecret(name) then return nil end
  return (name:match("^[^-]*"))
end

function ns.trim(value)
  if type(value) ~= "string" or isSecret(value) then return nil end
  local text = value:match("^%s*(.-)%s*$")
  if text == "" then return nil end
  return text
end

function ns.ago(at)
  at = number(at)
  if not at or at <= 0 then return "never" end
  local seconds = (number(time(), 0)) - at
  if seconds < 90 then return "just now" end
  if seconds < 5400 then return format("%dm ago", floor(seconds / 60 + 0.5)) end
  if seconds < 129600 then return format("%dh ago", floor(seconds / 3600 + 0.5)) end
  return format("%dd ago", floor(seconds / 86400 + 0.5))
end

-- Doubles every "|" so user text cannot start a colour, link or texture code.
function ns.plain(text)
  return (tostring(text):gsub("|", "||"))
end

function ns.hexToRgb(hex)
  hex = type(hex) == "string" and hex or ""
  local function channel(from)
    local pair = hex:sub(from, from + 1)
    if not pair:match("^%x%x$") then return 1 end
    return tonumber(pair, 16) / 255
  end
  return channel(1), channel(3), channel(5)
end

---------------------------------------------------------------------------
-- Saved data
---------------------------------------------------------------------------

local DB_TABLES = { "characters", "acks", "settings", "wishlist", "wishlistRemoved" }

-- ZestwickDB, created when missing, with its basic members filled in.
function ns.getDb()
  local db = ZestwickDB
  if type(db) ~= "table" then
    db = {}
    ZestwickDB = db
  end
  if db.schemaVersion == nil then db.schemaVersion = ns.SCHEMA_VERSION end
  for _, key in ipairs(DB_TABLES) do
    if type(db[key]) ~= "table" then db[key] = {} end
  end
  return db
end

local LOG_LIMIT = 120

function ns.addLog(message)
  local db = ns.getDb()
  if type(db.log) ~= "table" then db.log = {} end
  table.insert(db.log, 1, { at = time(), text = tostring(message) })
  for i = #db.log, LOG_LIMIT + 1, -1 do db.log[i] = nil end
end
