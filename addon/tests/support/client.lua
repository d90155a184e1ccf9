-- A stand-in for the game client, modelling what the addon meets in the game:
-- a fresh global environment per client holding the client's functions (fed
-- from a fixture), the files of the table of contents run in order with the
-- addon name and one shared namespace table, then ZestwickDB restored from the
-- fixture or from a SavedVariables text (after the files, before
-- ADDON_LOADED, as the game does), events fired in the game's order with the
-- game's arguments, registration refused for events the modelled client does
-- not know, data that arrives only when asked for and as late as a live
-- server sends it (the guild roster, its count before its rows, item data in
-- any order, invitations answered by people after seconds or never; each
-- delay settable per test, see fixtures.lua), timers driven by a virtual
-- clock the test advances, and ZestwickDB written back as a SavedVariables
-- file on logout. A shared raid (raid_world.lua) adds the server's limits on
-- addon messages and group chat.
--
--   local Client = require("client")
--   local game = Client.new(fixture)   -- fixture fields: see fixtures.lua
--   game:login()                       -- load the addon, PLAYER_LOGIN, first PLAYER_ENTERING_WORLD
--   game:slash("/zw guild")
--   game:advance(10)                   -- run the timers due in the next 10 seconds
--   game:update(0.016)                 -- one frame: OnUpdate of visible frames
--   game:levelUp(61)                   -- PLAYER_LEVEL_UP, the level changing a frame later
--   game:pressEscape()                 -- Esc: a focused edit box, else the frames Esc closes
--   local text = game:logout()         -- the SavedVariables file text
--   game = game:reload()               -- "/reload": a new client loading that text
local Widgets = require("widgets")
local Secrets = require("secrets")
local SavedVariables = require("saved_variables")
local UnitApi = require("unit_api")
local TalentApi = require("talent_api")
local ProfessionApi = require("profession_api")
local ItemApi = require("item_api")
local RaidRosterApi = require("raid_roster_api")
local ClientEvents = require("client_events")

local Client = {}
Client.__index = Client

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
Client.ADDON_DIR = here .. "/../../Zestwick"
Client.SAVED = { "ZestwickDB" }
Client.DEFAULT_EPOCH = 1718000000
-- One rendered frame of the game, for changes the client applies on the next frame.
Client.FRAME = 0.016

local CINZEL_FILE = "Interface\\AddOns\\Zestwick\\Media\\Fonts\\Cinzel-Bold.ttf"

local function deepCopy(value)
  if type(value) ~= "table" then return value end
  local copy = {}
  for k, v in pairs(value) do copy[deepCopy(k)] = deepCopy(v) end
  return copy
end
Client.deepCopy = deepCopy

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

  -- Secret values: the client's `type` reports the kind a secret hides.
  env.type = Secrets.type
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
  env.CreateFrame = function(kind, name, parent, template)
    return Widgets.createFrame(self, kind, name, parent, template)
  end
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
  -- Frames named here close when the player presses Esc.
  env.UISpecialFrames = {}
  env.ReloadUI = function() self.reloadRequested = true end
  env.IsShiftKeyDown = function() return self.shiftDown == true end
  env.IsModifiedClick = function(action) return action == "CHATLINK" and self.shiftDown == true end

  UnitApi.install(env, fixture, self)
  TalentApi.install(env, fixture)
  ProfessionApi.install(env, fixture, self)
  ItemApi.install(env, fixture, self)
  if fixture.group and fixture.group.members then RaidRosterApi.install(env, fixture, self) end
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
  self.knownEvents = ClientEvents.known(self.features.flavour, self.features.unknownEvents)
  self:buildEnv()
  return self
end

-- Sets the saved globals that the saved data holds; a global the data does
-- not hold keeps whatever the addon's files gave it, as in the game.
function Client:restoreSaved()
  local globals = { ZestwickDB = deepCopy(self.fixture.db) }
  if self.savedText then globals = SavedVariables.read(self.savedText) end
  for _, name in ipairs(Client.SAVED) do
    if globals[name] ~= nil then self.env[name] = globals[name] end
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

-- Runs every file of the table of contents as the client does, then
-- restores the SavedVariables and fires ADDON_LOADED (the game's order);
-- fixture.client.restoreBeforeFiles restores them before the files instead.
function Client:loadAddon()
  if self.features.restoreBeforeFiles then self:restoreSaved() end
  self.ns = {}
  for _, file in ipairs(Client.tocFiles()) do
    local path = Client.ADDON_DIR .. "/" .. file:gsub("\\", "/")
    local chunk = assert(loadfile(path))
    setfenv(chunk, self.env)
    chunk("Zestwick", self.ns)
  end
  if not self.features.restoreBeforeFiles then self:restoreSaved() end
  self:fire("ADDON_LOADED", "Zestwick")
  return self.ns
end

-- Loads the addon and enters the world: PLAYER_ENTERING_WORLD carries
-- (isInitialLogin, isReloadingUi), (true, false) at login and (false, true)
-- after "/reload".
function Client:login(reloading)
  self:loadAddon()
  self:fire("PLAYER_LOGIN")
  self:fire("PLAYER_ENTERING_WORLD", not reloading, reloading == true)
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
  return after:login(true)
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

-- The character gains a level: PLAYER_LEVEL_UP carries the new level while
-- UnitLevel("player") still answers the old one until the next frame.
function Client:levelUp(level)
  local player = self.fixture.player
  self:fire("PLAYER_LEVEL_UP", level, 0, 0, 1, 0, 0, 0, 0, 0)
  self:schedule(Client.FRAME, function() player.level = level end)
end

-- The player presses Esc: an edit box with focus gets it first, else the
-- client hides the shown frames named in UISpecialFrames.
function Client:pressEscape()
  for _, w in ipairs(self.widgets) do
    if w._focus then
      local handler = w._scripts.OnEscapePressed
      if handler then handler(w) end
      return
    end
  end
  for _, name in ipairs(self.env.UISpecialFrames) do
    local frame = self.env[name]
    if frame and frame:IsShown() then frame:Hide() end
  end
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
