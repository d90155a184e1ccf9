-- Events: the loader frame, the client events the addon reacts to (with
-- their throttles and debounces), the queued recipe capture, the login
-- sequence, the display-font checks and the item-link hook. Loaded last.
local _, ns = ...

local format, concat, sort = string.format, table.concat, table.sort
local say, try, number = ns.say, ns.try, ns.number
local Character = ns.Character

local PROFILE_THROTTLE = 30
local RAID_THROTTLE = 300
local GUILD_MAX_AGE = 3600
local ITEM_REFRESH_DELAY = 0.3
local RECIPE_DELAY, RECIPE_SECOND_PASS = 0.6, 2.5
local TALENT_DELAY = 2
local FONT_CHECK_DELAY, FONT_RECHECK_DELAY = 1, 3
local LATE_CAPTURE_DELAY = 10

local function hasTimers()
  return type(C_Timer) == "table" and type(C_Timer.After) == "function"
end

-- Runs fn after `seconds`, or at once on a client without timers.
local function after(seconds, fn)
  if hasTimers() then C_Timer.After(seconds, fn) else fn() end
end

local function now()
  return number(try(GetTime), 0)
end

-- A failure is logged every time but said in chat once per session and
-- kind: the same error would otherwise repeat on every equipment change.
local reportedFailures = {}

function ns.reportFailure(kind, err)
  local text = kind .. " failed: " .. tostring(err)
  ns.addLog(text)
  if reportedFailures[kind] then return end
  reportedFailures[kind] = true
  say(text)
end

local function protectedCapture()
  local ok, err = pcall(ns.capture, true)
  if not ok then ns.reportFailure("capture", err) end
end

---------------------------------------------------------------------------
-- Queued recipe capture
---------------------------------------------------------------------------
local recipeQueued = false

local function runRecipeCapture()
  recipeQueued = false
  local ok, err = pcall(function()
    local profession, stored = Character.captureOpenWindow()
    if stored > 0 then
      ns.addLog(format("%s: %d recipes captured", profession or "known professions", stored))
      ns.capture(true)
    end
  end)
  if not ok then ns.addLog("recipe capture failed: " .. tostring(err)) end
end

-- Profession windows fire bursts of events: one capture shortly after, and a
-- second pass for recipes the client lists late.
function ns.queueRecipeCapture()
  if recipeQueued then return end
  if not hasTimers() then return runRecipeCapture() end
  recipeQueued = true
  C_Timer.After(RECIPE_DELAY, runRecipeCapture)
  C_Timer.After(RECIPE_SECOND_PASS, function()
    if not recipeQueued then runRecipeCapture() end
  end)
end

---------------------------------------------------------------------------
-- Throttles and debounces
---------------------------------------------------------------------------
local lastProfileCapture, lastRaidCapture
local talentPending, itemRefreshPending, trailingProfilePending = false, false, false

-- At most one capture per PROFILE_THROTTLE seconds; a change inside the
-- window gets one trailing capture at its end, so the final state is kept.
local function throttledProfileCapture()
  local t = now()
  if lastProfileCapture and t - lastProfileCapture < PROFILE_THROTTLE then
    if trailingProfilePending or not hasTimers() then return end
    trailingProfilePending = true
    C_Timer.After(lastProfileCapture + PROFILE_THROTTLE - t, function()
      trailingProfilePending = false
      lastProfileCapture = now()
      protectedCapture()
    end)
    return
  end
  lastProfileCapture = t
  protectedCapture()
end

local function throttledRaidCapture()
  if type(ns.captureRaid) ~= "function" then return end
  local t = now()
  if lastRaidCapture and t - lastRaidCapture < RAID_THROTTLE then return end
  local ok, count = pcall(ns.captureRaid)
  if ok and count then lastRaidCapture = t end
end

local function debouncedTalentCapture()
  if talentPending then return end
  talentPending = true
  after(TALENT_DELAY, function()
    talentPending = false
    protectedCapture()
  end)
end

-- Whether this character's stored profile missed something to secrets
-- (another character's old flag is no reason to capture this one).
local function ownProfileBlocked()
  local key = Character.playerKey()
  local profile = key and ns.getDb().characters[key]
  return type(profile) == "table" and profile.secretsBlocked == true
end

-- Item data arriving late redraws the item pages, once per burst.
local function refreshItemPage()
  local frame = ns.mainFrame
  if itemRefreshPending or not (frame and frame.IsShown and frame:IsShown()) then return end
  if frame.activePage ~= "wishlist" and frame.activePage ~= "bis" then return end
  itemRefreshPending = true
  after(ITEM_REFRESH_DELAY, function()
    itemRefreshPending = false
    if type(ns.refreshActivePage) == "function" then ns.refreshActivePage() end
  end)
end

---------------------------------------------------------------------------
-- Item-link hook: a shift-clicked link goes into the wishlist's add box
---------------------------------------------------------------------------
local linksHooked = false

local function insertLink(link)
  local box = ns.wishlistAddBox
  if type(link) == "string" and box and box.HasFocus and box:HasFocus() then
    box:SetText(link)
  end
end

local function hookItemLinks()
  if linksHooked or type(hooksecurefunc) ~= "function" then return end
  linksHooked = true
  if type(ChatEdit_InsertLink) == "function" then hooksecurefunc("ChatEdit_InsertLink", insertLink) end
  if type(ChatFrameUtil) == "table" and type(ChatFrameUtil.InsertLink) == "function" then
    hooksecurefunc(ChatFrameUtil, "InsertLink", insertLink)
  end
end

---------------------------------------------------------------------------
-- Login sequence
---------------------------------------------------------------------------

-- Each inbox kind with its count ("ASSIGNMENTS:2 BIS:1"), or "inbox empty".
local function inboxSummary()
  local inbox = ns.getDb().inbox
  local counts, kinds = {}, {}
  for _, item in ipairs(type(inbox) == "table" and type(inbox.items) == "table" and inbox.items or {}) do
    local kind = type(item) == "table" and item.kind
    if type(kind) == "string" then
      if not counts[kind] then kinds[#kinds + 1] = kind end
      counts[kind] = (counts[kind] or 0) + 1
    end
  end
  if #kinds == 0 then return "inbox empty" end
  sort(kinds)
  for i, kind in ipairs(kinds) do kinds[i] = kind .. ":" .. counts[kind] end
  return concat(kinds, " ")
end

-- Assignment slots of every plan that name this character.
local function ownAssignmentCount()
  if type(ns.assignmentItems) ~= "function" then return 0 end
  local me, count = Character.playerName(), 0
  for _, item in ipairs(ns.assignmentItems()) do
    local blocks = type(item.payload) == "table" and type(item.payload.plan) == "table" and item.payload.plan.blocks
    for _, block in ipairs(type(blocks) == "table" and blocks or {}) do
      for _, section in ipairs(type(block) == "table" and type(block.sections) == "table" and block.sections or {}) do
        for _, slot in ipairs(type(section) == "table" and type(section.slots) == "table" and section.slots or {}) do
          if type(slot) == "table" and me and slot.player == me then count = count + 1 end
        end
      end
    end
  end
  return count
end

local function checkFontLater()
  after(FONT_CHECK_DELAY, function()
    if ns.checkDisplayFont(false) then
      ns.addLog("display font: Cinzel")
      return
    end
    after(FONT_RECHECK_DELAY, function()
      local renders, cinzelWidth, stockWidth = ns.checkDisplayFont(true)
      if renders then
        ns.addLog("display font: Cinzel (second check)")
      else
        ns.addLog(format("display font: Cinzel did not render (%s / %s), using FRIZQT",
          tostring(cinzelWidth), tostring(stockWidth)))
      end
    end)
  end)
end

local function loginSequence()
  local ok, err = pcall(function()
    local db = ns.getDb()
    db.addonVersion = ns.ADDON_VERSION
    db.protocol = ns.PROTOCOL
    local buttonOk, buttonErr = pcall(ns.createMinimapButton)
    if not buttonOk then say("minimap button failed: " .. tostring(buttonErr)) end
    if type(ns.mergeDataFile) == "function" then ns.mergeDataFile() end
    if type(ns.reconcileWishlist) == "function" then ns.reconcileWishlist() end
    hookItemLinks()
    ns.addLog("loaded v" .. ns.ADDON_VERSION .. " | " .. inboxSummary())
    ns.capture(true)
    local guild = db.guild
    if type(guild) ~= "table" or number(guild.at, 0) < number(time(), 0) - GUILD_MAX_AGE then
      ns.captureGuildWhenReady(function(count)
        if count then say(format("guild roster captured (%d members). /reload to sync it.", count)) end
      end)
    end
    local jobs = ownAssignmentCount()
    if jobs > 0 then say(format("you have %d assignment(s) queued - /zw assignments", jobs)) end
  end)
  if not ok then say("login init failed: " .. tostring(err)) end
  if hasTimers() then
    checkFontLater()
    C_Timer.After(LATE_CAPTURE_DELAY, function()
      ns.queueRecipeCapture()
      protectedCapture()
    end)
  end
end

---------------------------------------------------------------------------
-- The loader frame
---------------------------------------------------------------------------
local loader = CreateFrame("Frame")
ns.loader = loader
local handlers = {}

-- The saved data is in place from ADDON_LOADED on: only now may the
-- minimap button follow the saved settings.
function handlers.ADDON_LOADED(_, name)
  if name ~= ns.ADDON_NAME then return end
  ns.savedLoaded = true
  if ns.minimapButton then ns.refreshChrome() end
end

function handlers.PLAYER_ENTERING_WORLD(frame)
  frame:UnregisterEvent("PLAYER_ENTERING_WORLD")
  loginSequence()
end

handlers.PLAYER_EQUIPMENT_CHANGED = throttledProfileCapture
function handlers.PLAYER_LEVEL_UP(_, level)
  Character.noteLevelUp(level)
  throttledProfileCapture()
end
handlers.RAID_ROSTER_UPDATE = throttledRaidCapture
handlers.GROUP_ROSTER_UPDATE = throttledRaidCapture

function handlers.PLAYER_REGEN_ENABLED()
  if ownProfileBlocked() then protectedCapture() end
end

function handlers.GUILD_ROSTER_UPDATE()
  ns.guildRosterArrived()
end

handlers.GET_ITEM_INFO_RECEIVED = refreshItemPage
for _, event in ipairs({ "TRADE_SKILL_SHOW", "TRADE_SKILL_UPDATE", "TRADE_SKILL_LIST_UPDATE",
  "TRADE_SKILL_DATA_SOURCE_CHANGED", "NEW_RECIPE_LEARNED", "CRAFT_SHOW", "CRAFT_UPDATE" }) do
  handlers[event] = ns.queueRecipeCapture
end
-- Reading the older window expands and collapses its headers, which fires
-- TRADE_SKILL_UPDATE: those events are the capture's own, not a change.
function handlers.TRADE_SKILL_UPDATE()
  if not Character.readingWindow then ns.queueRecipeCapture() end
end
for _, event in ipairs({ "PLAYER_TALENT_UPDATE", "CHARACTER_POINTS_CHANGED", "SKILL_LINES_CHANGED",
  "TRAIT_CONFIG_UPDATED" }) do
  handlers[event] = debouncedTalentCapture
end

-- Every registration is protected: an event this client does not know must
-- not stop the addon from loading. PLAYER_ENTERING_WORLD, the equipment,
-- level, roster and combat events are the first registered.
for event in pairs(handlers) do
  pcall(loader.RegisterEvent, loader, event)
end

loader:SetScript("OnEvent", function(frame, event, ...)
  local handler = handlers[event]
  if handler then handler(frame, ...) end
end)

if Minimap then
  local ok, err = pcall(ns.createMinimapButton)
  if not ok then say("minimap button failed to load: " .. tostring(err)) end
end
