-- A stand-in for the game client, good enough to run the addon as the client
-- does: a fresh global environment per client holding the client's functions
-- (fed from a fixture), ZestwickDB restored from the fixture or from a
-- SavedVariables text, the files of the table of contents run in order with
-- the addon name and one shared namespace table, events fired by the test,
-- timers driven by a fake clock, and ZestwickDB written back as a
-- SavedVariables file on logout.
--
--   local Client = require("client")
--   local game = Client.new(fixture)   -- fixture fields: see fixtures.lua
--   game:login()                       -- load the addon, PLAYER_LOGIN, first PLAYER_ENTERING_WORLD
--   game:slash("/zw guild")
--   game:advance(10)                   -- run the timers due in the next 10 seconds
--   local text = game:logout()         -- the SavedVariables file text
local Widgets = require("widgets")
local Secrets = require("secrets")
local SavedVariables = require("saved_variables")
local UnitApi = require("unit_api")
local TalentApi = require("talent_api")
local ProfessionApi = require("profession_api")

local Client = {}
Client.__index = Client

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
Client.ADDON_DIR = here .. "/../../Zestwick"
Client.SAVED = { "ZestwickDB" }
Client.DEFAULT_EPOCH = 1718000000

local CINZEL_FILE = "Interface\\AddOns\\Zestwick\\Media\\Fonts\\Cinzel-Bold.ttf"

local function deepCopy(value)
  if type(value) ~= "table" then return value end
  local copy = {}
  for k, v in pairs(value) do copy[deepCopy(k)] = deepCopy(v) end
  return copy
end
Client.deepCopy = deepCopy

local function set(list)
  local s = {}
  for _, v in ipairs(list or {}) do s[v] = true end
  return s
end

---------------------------------------------------------------------------
-- Clock and timers
---------------------------------------------------------------------------

function Client:schedule(seconds, fn, repeatEvery, iterations)
  self.timerSeq = self.timerSeq + 1
  local timer = {
    due = self.now + math.max(seconds or 0, 0), seq = self.timerSeq, fn = fn,
    every = repeatEvery, left = iterations,
  }
  local handle = {}
  function handle.Cancel() timer.cancelled = true end
  function handle.IsCancelled() return timer.cancelled == true end
  timer.handle = handle
  self.timers[#self.timers + 1] = timer
  return handle
end

-- Moves the clock forward, running every timer that falls due on the way in
-- time order (timers scheduled by timers included).
function Client:advance(seconds)
  local target = self.now + seconds
  while true do
    local nextIndex
    for i, timer in ipairs(self.timers) do
      if not timer.cancelled and timer.due <= target then
        local best = nextIndex and self.timers[nextIndex]
        if not best or timer.due < best.due or (timer.due == best.due and timer.seq < best.seq) then
          nextIndex = i
        end
      end
    end
    if not nextIndex then break end
    local timer = table.remove(self.timers, nextIndex)
    self.now = timer.due
    if timer.every and (timer.left == nil or timer.left > 1) then
      timer.due = self.now + timer.every
      timer.left = timer.left and timer.left - 1
      self.timerSeq = self.timerSeq + 1
      timer.seq = self.timerSeq
      self.timers[#self.timers + 1] = timer
    end
    timer.fn(timer.handle)
  end
  self.now = target
  self.timers = (function()
    local live = {}
    for _, timer in ipairs(self.timers) do
      if not timer.cancelled then live[#live + 1] = timer end
    end
    return live
  end)()
end

function Client:pendingTimers()
  local n = 0
  for _, timer in ipairs(self.timers) do
    if not timer.cancelled then n = n + 1 end
  end
  return n
end

function Client:unixTime()
  return self.epoch + math.floor(self.now)
end

---------------------------------------------------------------------------
-- Font rendering stand-in
---------------------------------------------------------------------------

-- Cinzel renders unless the fixture says it never does (false) or only from
-- a given clock time (a number).
function Client:textWidth(file, size, text)
  if type(text) ~= "string" or text == "" or not file then return 0 end
  local cinzel = self.features.cinzel
  if file == CINZEL_FILE and (cinzel == false or (type(cinzel) == "number" and self.now < cinzel)) then
    return 0
  end
  return #text * (size or 12) * 0.5
end

---------------------------------------------------------------------------
-- The global environment the addon runs in
---------------------------------------------------------------------------

local LUA_GLOBALS = {
  "assert", "error", "ipairs", "next", "pairs", "pcall", "xpcall", "rawequal", "rawget", "rawset",
  "select", "setmetatable", "getmetatable", "tonumber", "tostring", "type", "unpack", "loadstring",
  "string", "table", "math", "coroutine",
}

function Client:buildEnv()
  local env, fixture, features = {}, self.fixture, self.features
  for _, name in ipairs(LUA_GLOBALS) do env[name] = _G[name] end
  env._G = env
  self.env = env

  -- The client's own aliases of the Lua libraries.
  env.format, env.strlower, env.strupper = string.format, string.lower, string.upper
  env.strsub, env.strlen = string.sub, string.len
  env.strfind, env.strmatch, env.gsub, env.strrep = string.find, string.match, string.gsub, string.rep
  env.tinsert, env.tremove, env.sort = table.insert, table.remove, table.sort
  env.floor, env.ceil, env.abs, env.max, env.min = math.floor, math.ceil, math.abs, math.max, math.min
  env.strtrim = function(s) return (s:gsub("^%s+", ""):gsub("%s+$", "")) end
  env.wipe = function(t)
    for k in pairs(t) do t[k] = nil end
    return t
  end
  env.print = function(...)
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = tostring(select(i, ...)) end
    self.chat[#self.chat + 1] = table.concat(parts, " ")
  end

  -- Clock.
  env.GetTime = function() return 1000 + self.now end
  env.time = function(t)
    if t then return os.time(t) end
    return self:unixTime()
  end
  env.date = os.date
  env.debugprofilestop = function() return self.now * 1000 end
  if features.timers ~= false then
    env.C_Timer = {
      After = function(seconds, fn) self:schedule(seconds, fn) end,
      NewTimer = function(seconds, fn) return self:schedule(seconds, fn) end,
      NewTicker = function(seconds, fn, iterations) return self:schedule(seconds, fn, seconds, iterations) end,
    }
  end

  -- Secret values.
  if features.secrets ~= false then env.issecretvalue = Secrets.issecretvalue end

  -- Hooks.
  env.hooksecurefunc = function(tbl, name, hook)
    if type(tbl) == "string" then tbl, name, hook = env, tbl, name end
    local original = tbl[name]
    assert(type(original) == "function", "hooksecurefunc: no function " .. tostring(name))
    tbl[name] = function(...)
      local results = { original(...) }
      hook(...)
      return unpack(results, 1, table.maxn(results))
    end
  end

  -- Frames, fonts, tooltip and chat.
  env.CreateFrame = function(kind, name, parent) return Widgets.createFrame(self, kind, name, parent) end
  env.UIParent = Widgets.createFrame(self, "Frame", "UIParent")
  env.UIParent:SetSize(1920, 1080)
  env.UIParent._center = { 960, 540 }
  if features.minimap ~= false then
    env.Minimap = Widgets.createFrame(self, "Frame", "Minimap", env.UIParent)
    env.Minimap:SetSize(140, 140)
    env.Minimap._center = { 1800, 950 }
  end
  env.GetCursorPosition = function() return self.cursor[1], self.cursor[2] end
  env.STANDARD_TEXT_FONT = "Fonts\\FRIZQT__.TTF"
  for name, spec in pairs({
    GameFontNormal = 12, GameFontNormalSmall = 10, GameFontNormalLarge = 16, GameFontNormalHuge = 20,
    GameFontHighlight = 12, GameFontHighlightSmall = 10,
  }) do
    Widgets.font(self, name, "Fonts\\FRIZQT__.TTF", spec)
  end
  if features.fonts ~= false then
    env.CreateFont = function(name) return Widgets.font(self, name) end
  end
  env.GameTooltip = Widgets.createFrame(self, "GameTooltip", "GameTooltip", env.UIParent)
  env.GameTooltip:Hide()
  env.DEFAULT_CHAT_FRAME = {
    AddMessage = function(_, text) self.chat[#self.chat + 1] = text end,
  }
  env.ChatEdit_InsertLink = function(link)
    self.insertedLinks[#self.insertedLinks + 1] = link
    return false
  end
  if features.chatFrameUtil ~= false then
    env.ChatFrameUtil = { InsertLink = function(link) return env.ChatEdit_InsertLink(link) end }
  end
  env.SlashCmdList = {}

  UnitApi.install(env, fixture)
  TalentApi.install(env, fixture)
  ProfessionApi.install(env, fixture)
  if fixture.data then env.ZestwickData = deepCopy(fixture.data) end
  for _, install in ipairs(fixture.installers or {}) do install(env, fixture, self) end
  return env
end

---------------------------------------------------------------------------
-- Creating, loading, logging in and out
---------------------------------------------------------------------------

-- A fresh client for `fixture`; `savedText`, when given, is the
-- SavedVariables file restored instead of the fixture's `db`.
function Client.new(fixture, savedText)
  local self = setmetatable({
    fixture = fixture, features = fixture.client or {},
    now = 0, epoch = fixture.epoch or Client.DEFAULT_EPOCH,
    timers = {}, timerSeq = 0, chat = {}, frames = {}, widgets = {}, insertedLinks = {},
    cursor = { 0, 0 }, savedText = savedText,
  }, Client)
  self.unknownEvents = set(self.features.unknownEvents)
  self:buildEnv()
  return self
end

function Client:restoreSaved()
  if self.savedText then
    local globals = SavedVariables.read(self.savedText)
    for _, name in ipairs(Client.SAVED) do self.env[name] = globals[name] end
  else
    self.env.ZestwickDB = deepCopy(self.fixture.db)
  end
end

-- The file list of Zestwick.toc, in order, as written there.
function Client.tocFiles()
  local files = {}
  for line in io.lines(Client.ADDON_DIR .. "/Zestwick.toc") do
    line = line:gsub("\r$", "")
    if line ~= "" and not line:match("^#") then files[#files + 1] = line end
  end
  return files
end

-- Runs every file of the table of contents as the client does. The
-- SavedVariables are restored before the files run, or after them with
-- fixture.client.restoreAfterFiles (the order some clients use).
function Client:loadAddon()
  if not self.features.restoreAfterFiles then self:restoreSaved() end
  self.ns = {}
  for _, file in ipairs(Client.tocFiles()) do
    local path = Client.ADDON_DIR .. "/" .. file:gsub("\\", "/")
    local chunk = assert(loadfile(path))
    setfenv(chunk, self.env)
    chunk("Zestwick", self.ns)
  end
  if self.features.restoreAfterFiles then self:restoreSaved() end
  self:fire("ADDON_LOADED", "Zestwick")
  return self.ns
end

function Client:login()
  self:loadAddon()
  self:fire("PLAYER_LOGIN")
  self:fire("PLAYER_ENTERING_WORLD", true, false)
  return self
end

-- A later loading screen (entering an instance, say).
function Client:loadingScreen()
  self:fire("PLAYER_ENTERING_WORLD", false, false)
end

-- Logs out: PLAYER_LOGOUT, then ZestwickDB written as the game writes it.
function Client:logout()
  self:fire("PLAYER_LOGOUT")
  self.savedText = SavedVariables.write(Client.SAVED, self.env)
  return self.savedText
end

-- "/reload": logs out and answers a new client that loads the written file.
function Client:reload()
  local text = self:logout()
  local after = Client.new(self.fixture, text)
  after.now, after.epoch = 0, self:unixTime()
  return after:login()
end

function Client:writeSavedVariables(path)
  local text = self.savedText or SavedVariables.write(Client.SAVED, self.env)
  local file = assert(io.open(path, "wb"))
  file:write(text)
  file:close()
  return text
end

---------------------------------------------------------------------------
-- What the player does
---------------------------------------------------------------------------

-- Fires an event at every frame registered for it, in creation order.
function Client:fire(event, ...)
  local frames = {}
  for i, f in ipairs(self.frames) do frames[i] = f end
  for _, f in ipairs(frames) do
    if f._events[event] and f._scripts.OnEvent then f._scripts.OnEvent(f, event, ...) end
  end
end

-- Types a slash command line; the client finds the handler through the
-- SLASH_<KEY><n> globals and passes the rest of the line.
function Client:slash(line)
  local command, rest = line:match("^(%S+)%s*(.-)$")
  for key, handler in pairs(self.env.SlashCmdList) do
    local n = 1
    while self.env["SLASH_" .. key .. n] do
      if self.env["SLASH_" .. key .. n]:lower() == command:lower() then return handler(rest) end
      n = n + 1
    end
  end
  error("no slash command " .. command)
end

-- Runs the OnUpdate scripts of visible frames once.
function Client:update(elapsed)
  for _, f in ipairs(self.frames) do
    if f._scripts.OnUpdate and f:IsVisible() then f._scripts.OnUpdate(f, elapsed or 0.016) end
  end
end

function Client:frameNamed(name)
  for _, f in ipairs(self.frames) do
    if f._name == name then return f end
  end
end

---------------------------------------------------------------------------
-- What the tests look at
---------------------------------------------------------------------------

function Client:db()
  return self.env.ZestwickDB
end

-- Chat lines printed since the start, or since the given index.
function Client:chatSince(first)
  local lines = {}
  for i = first or 1, #self.chat do lines[#lines + 1] = self.chat[i] end
  return lines
end

-- Whether some chat line contains `text` (plain text).
function Client:said(text)
  for _, line in ipairs(self.chat) do
    if line:find(text, 1, true) then return true end
  end
  return false
end

-- Log texts of ZestwickDB, newest first.
function Client:logTexts()
  local texts = {}
  for i, entry in ipairs((self:db() or {}).log or {}) do texts[i] = entry.text end
  return texts
end

return Client
