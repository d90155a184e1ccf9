-- Window: the addon's main window: a named, movable, resizable frame that Esc
-- closes, with the header, the sidebar of pages, the page frames every page
-- fills in, the status bar, and switching between pages.
local _, ns = ...

local type, ipairs, pairs, tostring, pcall = type, ipairs, pairs, tostring, pcall
local max, min, floor = math.max, math.min, math.floor
local format = string.format
local try, number = ns.try, ns.number
local rgb = ns.rgb
local W = ns.WINDOW

local KEY = "main"
local FRAME_NAME = "Zestwick" .. KEY .. "Frame"
local MAX_WIDTH, MAX_HEIGHT = 1800, 1200
local RESIZE_REFRESH = 0.05
local PAGE_TOP = 52
local ACTIONS_WIDTH, ACTIONS_HEIGHT = 420, 26
local NAV_HEIGHT, GROUP_GAP = 30, 18

-- Pages in sidebar order: name, label, group.
ns.PAGES = {
  { "assignments", "Assignments", "RAID" },
  { "raidnight", "Raid night", "RAID" },
  { "wishlist", "Wishlist", "LOOT" },
  { "bis", "Best in slot", "LOOT" },
  { "council", "Loot", "LOOT" },
  { "history", "Raid history", "LOOT" },
  { "status", "Sync & status", "COMPANION" },
  { "export", "Export character", "COMPANION" },
  { "log", "Activity log", "COMPANION" },
}
local PAGE_LABELS = {}
for _, page in ipairs(ns.PAGES) do PAGE_LABELS[page[1]] = page[2] end
ns.pages = {}
ns.badges = ns.badges or {}

local function settings()
  return ns.getDb().settings
end

local function knownPage(name)
  return type(name) == "string" and PAGE_LABELS[name] ~= nil
end

-- Width of a page's content: window − 2 − sidebar − 2 × padding.
function ns.pageWidth()
  local frame = ns.mainFrame
  local width = frame and frame:GetWidth() or W.width
  return width - 2 - W.sidebar - 2 * W.padding
end

---------------------------------------------------------------------------
-- Page frames
---------------------------------------------------------------------------
do
  local function makePage(host, name)
    local page = CreateFrame("Frame", nil, host)
    page:SetPoint("TOPLEFT", host, "TOPLEFT", W.padding, -W.padding)
    page:SetPoint("BOTTOMRIGHT", host, "BOTTOMRIGHT", -W.padding, W.padding)
    page.name = name
    page.title = ns.makeText(page, "heading", "accentBright")
    page.title:SetPoint("TOPLEFT", page, "TOPLEFT", 0, 0)
    page.title:SetText(PAGE_LABELS[name])
    page.meta = ns.makeText(page, "small", "muted")
    page.meta:SetPoint("TOPLEFT", page.title, "BOTTOMLEFT", 0, -4)
    page.actions = CreateFrame("Frame", nil, page)
    page.actions:SetSize(ACTIONS_WIDTH, ACTIONS_HEIGHT)
    page.actions:SetPoint("TOPRIGHT", page, "TOPRIGHT", 0, 0)
    page.actions.buttons = {}
    page.body = CreateFrame("Frame", nil, page)
    page.body:SetPoint("TOPLEFT", page, "TOPLEFT", 0, -PAGE_TOP)
    page.body:SetPoint("BOTTOMRIGHT", page, "BOTTOMRIGHT", 0, 0)
    page:Hide()
    return page
  end

  -- Adds an action button at the top right, placed right to left.
  function ns.addAction(page, label, tone, onClick)
    local buttons = page.actions.buttons
    local button = ns.makeButton(page.actions, label, tone or "default", 64, ACTIONS_HEIGHT)
    ns.fitButton(button, 64, 12)
    local previous = buttons[#buttons]
    if previous then
      button:SetPoint("RIGHT", previous, "LEFT", -6, 0)
    else
      button:SetPoint("RIGHT", page.actions, "RIGHT", 0, 0)
    end
    button:SetScript("OnClick", function(self) onClick(self) end)
    buttons[#buttons + 1] = button
    return button
  end

  -- Every page frame, then each page's builder (protected: a failing
  -- builder leaves an empty page, not a broken window).
  function ns.buildPages(host)
    for _, entry in ipairs(ns.PAGES) do
      local name = entry[1]
      local page = makePage(host, name)
      ns.pages[name] = page
      local builder = ns.builders[name]
      if builder then
        local ok, err = pcall(builder, page)
        if not ok then ns.addLog(format("page %s failed: %s", name, tostring(err))) end
      end
    end
  end
end

---------------------------------------------------------------------------
-- Header, sidebar and status bar
---------------------------------------------------------------------------
do
  local function buildHeader(frame)
    local header = CreateFrame("Frame", nil, frame)
    header:SetPoint("TOPLEFT", frame, "TOPLEFT", 1, -1)
    header:SetPoint("TOPRIGHT", frame, "TOPRIGHT", -1, -1)
    header:SetHeight(W.header)
    header.fill = ns.makeFill(header, "header")
    header.fill:SetAllPoints(header)
    header.banner = header:CreateTexture(nil, "ARTWORK")
    header.banner:SetTexture(ns.MEDIA .. "Banner.tga")
    header.banner:SetSize(W.header * 8, W.header)
    header.banner:SetPoint("TOPRIGHT", header, "TOPRIGHT", 0, 0)
    header.glow = header:CreateTexture(nil, "ARTWORK", nil, 1)
    header.glow:SetTexture(ns.MEDIA .. "Glow.tga")
    header.glow:SetSize(180, W.header)
    header.glow:SetPoint("LEFT", header, "LEFT", 0, 0)
    header.glow:SetBlendMode("ADD")
    header.logo = CreateFrame("Button", nil, header)
    header.logo:SetSize(44, 44)
    header.logo:SetPoint("LEFT", header, "LEFT", 12, 0)
    header.ring = header.logo:CreateTexture(nil, "ARTWORK")
    header.ring:SetTexture(ns.MEDIA .. "Ring.tga")
    header.ring:SetAllPoints(header.logo)
    header.icon = header.logo:CreateTexture(nil, "OVERLAY")
    header.icon:SetTexture(ns.ADDON_ICON)
    header.icon:SetPoint("TOPLEFT", header.logo, "TOPLEFT", 6, -6)
    header.icon:SetPoint("BOTTOMRIGHT", header.logo, "BOTTOMRIGHT", -6, 6)
    header.logo:SetScript("OnClick", function(self) ns.squeeze(self) end)
    header.wordmark = ns.makeText(header, "display", "accentBright")
    header.wordmark:SetPoint("TOPLEFT", header.logo, "TOPRIGHT", 12, -4)
    header.wordmark:SetText("Zestwick")
    header.tagline = ns.makeText(header, "caps", "muted")
    header.tagline:SetPoint("TOPLEFT", header.wordmark, "BOTTOMLEFT", 0, -3)
    header.tagline:SetText("Raid plans, loot and sync for your guild")
    header.close = ns.makeIconButton(header, "Interface\\Buttons\\UI-StopButton", 18, "Close",
      "Esc also closes the window.", function() frame:Hide() end)
    header.close:SetPoint("RIGHT", header, "RIGHT", -14, 0)
    frame.header = header
  end

  local function buildSidebar(frame)
    local sidebar = CreateFrame("Frame", nil, frame)
    sidebar:SetPoint("TOPLEFT", frame, "TOPLEFT", 1, -1 - W.header)
    sidebar:SetPoint("BOTTOMLEFT", frame, "BOTTOMLEFT", 1, 1 + W.statusBar)
    sidebar:SetWidth(W.sidebar)
    sidebar.fill = ns.makeFill(sidebar, "sidebar")
    sidebar.fill:SetAllPoints(sidebar)
    sidebar.buttons = {}
    sidebar.indicator = ns.makeFill(sidebar, "accent", "OVERLAY")
    sidebar.indicator:SetSize(3, NAV_HEIGHT - 6)
    local y, group = 14, nil
    for _, entry in ipairs(ns.PAGES) do
      local name, label, groupName = entry[1], entry[2], entry[3]
      if groupName ~= group then
        if group then y = y + GROUP_GAP - 10 end
        group = groupName
        local heading = ns.makeText(sidebar, "eyebrow", "faint")
        heading:SetPoint("TOPLEFT", sidebar, "TOPLEFT", 14, -y)
        heading:SetText(groupName)
        y = y + 18
      end
      local button = ns.makeButton(sidebar, label, nil, W.sidebar, NAV_HEIGHT, true)
      button:SetPoint("TOPLEFT", sidebar, "TOPLEFT", 0, -y)
      button.page, button.top = name, y
      button.badge = ns.makeText(button, "caps", "accent")
      button.badge:SetPoint("RIGHT", button, "RIGHT", -12, 0)
      button.badge:SetJustifyH("RIGHT")
      button:SetScript("OnClick", function() ns.setPage(name) end)
      sidebar.buttons[name] = button
      y = y + NAV_HEIGHT
    end
    sidebar.reload = ns.makeButton(sidebar, "Reload UI", "default", W.sidebar - 28, 26)
    sidebar.reload:SetPoint("BOTTOMLEFT", sidebar, "BOTTOMLEFT", 14, 12)
    sidebar.reload:SetScript("OnClick", function()
      if type(ReloadUI) == "function" then ReloadUI() end
    end)
    frame.sidebar = sidebar
  end

  local function buildStatusBar(frame)
    local bar = CreateFrame("Frame", nil, frame)
    bar:SetPoint("BOTTOMLEFT", frame, "BOTTOMLEFT", 1, 1)
    bar:SetPoint("BOTTOMRIGHT", frame, "BOTTOMRIGHT", -1, 1)
    bar:SetHeight(W.statusBar)
    bar.fill = ns.makeFill(bar, "header")
    bar.fill:SetAllPoints(bar)
    bar.dot = ns.makeFill(bar, "danger", "ARTWORK")
    bar.dot:SetSize(8, 8)
    bar.dot:SetPoint("LEFT", bar, "LEFT", 12, 0)
    bar.text = ns.makeText(bar, "caps", "muted")
    bar.text:SetPoint("LEFT", bar.dot, "RIGHT", 8, 0)
    bar.right = ns.makeText(bar, "caps", "muted")
    bar.right:SetPoint("RIGHT", bar, "RIGHT", -12, 0)
    bar.right:SetJustifyH("RIGHT")
    frame.statusBar = bar
  end

  ns.buildHeader, ns.buildSidebar, ns.buildStatusBar = buildHeader, buildSidebar, buildStatusBar
end

-- The sync state for the status bar: colour name, text and whether to pulse.
function ns.syncState()
  local at = number(ns.getDb().dataFileAt, 0)
  if at <= 0 then return "danger", "Not synced with the Companion yet", false end
  local fresh = number(time(), 0) - at < 86400
  return fresh and "success" or "warning", "Companion synced " .. ns.ago(at), fresh
end

-- Sidebar badges: plans, wishes (with a mark while changes wait), best in slot.
function ns.computeBadges()
  local badges = {}
  local plans = #ns.assignmentItems()
  if plans > 0 then badges.assignments = tostring(plans) end
  local wishes, pending = #ns.wishlistEntries(), ns.pendingWishCount()
  if wishes > 0 or pending > 0 then badges.wishlist = tostring(wishes) .. (pending > 0 and " •" or "") end
  local have, total = ns.bisProgress()
  if total > 0 then badges.bis = have .. "/" .. total end
  return badges
end

-- Redraws the status bar and the sidebar badges.
function ns.refreshStatus()
  local frame = ns.mainFrame
  if not frame then return end
  local bar = frame.statusBar
  local color, text, pulse = ns.syncState()
  bar.dot:SetColorTexture(rgb(color))
  bar.text:SetText(text)
  if pulse then
    if not ns.isTweening(bar.dot, "pulse") then ns.loopPulse(bar.dot, 0.35, 1, 1.6) end
  else
    ns.stopPulse(bar.dot)
    bar.dot:SetAlpha(1)
  end
  local name = ns.playerName() or "?"
  local className = ns.playerClass()
  bar.right:SetText(ns.colorText(ns.classColor(className), name) .. "  v" .. ns.ADDON_VERSION)
  local ok, badges = pcall(ns.computeBadges)
  ns.badges = ok and badges or {}
  for pageName, button in pairs(frame.sidebar.buttons) do
    button.badge:SetText(ns.badges[pageName] or "")
  end
end

---------------------------------------------------------------------------
-- The window
---------------------------------------------------------------------------
do
  local resizePending = false

  local function savePosition(frame)
    local s = settings()
    s.windowPos = type(s.windowPos) == "table" and s.windowPos or {}
    local x, y = frame:GetLeft(), frame:GetTop()
    if x and y then s.windowPos[KEY] = { x = floor(x + 0.5), y = floor(y + 0.5) } end
  end

  local function saveSize(frame)
    local s = settings()
    s.windowSize = type(s.windowSize) == "table" and s.windowSize or {}
    s.windowSize[KEY] = { w = floor(frame:GetWidth() + 0.5), h = floor(frame:GetHeight() + 0.5) }
  end

  -- The saved size, no smaller than the minimum and no larger than the maximum.
  local function savedSize()
    local saved = settings().windowSize
    saved = type(saved) == "table" and saved[KEY]
    if type(saved) ~= "table" then return W.width, W.height end
    return min(MAX_WIDTH, max(W.minWidth, number(saved.w, W.width))),
      min(MAX_HEIGHT, max(W.minHeight, number(saved.h, W.height)))
  end
  ns.savedWindowSize = savedSize

  local function place(frame)
    frame:ClearAllPoints()
    local saved = settings().windowPos
    saved = type(saved) == "table" and saved[KEY]
    if type(saved) == "table" and number(saved.x) and number(saved.y) then
      frame:SetPoint("TOPLEFT", UIParent, "BOTTOMLEFT", saved.x, saved.y)
    else
      frame:SetPoint("CENTER", UIParent, "CENTER", 0, 0)
    end
  end

  -- While the size changes, the page is re-rendered at most every 0.05 s.
  local function onSizeChanged()
    if resizePending then return end
    resizePending = true
    local function run()
      resizePending = false
      ns.refreshActivePage()
    end
    if type(C_Timer) == "table" and type(C_Timer.After) == "function" then
      C_Timer.After(RESIZE_REFRESH, run)
    else
      run()
    end
  end

  local function buildGrip(frame)
    local grip = CreateFrame("Button", nil, frame)
    grip:SetSize(16, 16)
    grip:SetPoint("BOTTOMRIGHT", frame, "BOTTOMRIGHT", -2, 2)
    grip:SetNormalTexture("Interface\\ChatFrame\\UI-ChatIM-SizeGrabber-Up")
    grip:SetHighlightTexture("Interface\\ChatFrame\\UI-ChatIM-SizeGrabber-Highlight")
    grip:SetScript("OnMouseDown", function() frame:StartSizing("BOTTOMRIGHT") end)
    grip:SetScript("OnMouseUp", function()
      frame:StopMovingOrSizing()
      local w = min(MAX_WIDTH, max(W.minWidth, frame:GetWidth()))
      local h = min(MAX_HEIGHT, max(W.minHeight, frame:GetHeight()))
      frame:SetSize(w, h)
      saveSize(frame)
      savePosition(frame)
    end)
    frame.grip = grip
  end

  local function build()
    local frame = CreateFrame("Frame", FRAME_NAME, UIParent)
    ns.mainFrame = frame
    frame:Hide()
    frame:SetFrameStrata("DIALOG")
    frame:SetToplevel(true)
    frame:SetClampedToScreen(true)
    frame:SetMovable(true)
    frame:SetResizable(true)
    if frame.SetResizeBounds then
      frame:SetResizeBounds(W.minWidth, W.minHeight, MAX_WIDTH, MAX_HEIGHT)
    else
      try(frame.SetMinResize, frame, W.minWidth, W.minHeight)
      try(frame.SetMaxResize, frame, MAX_WIDTH, MAX_HEIGHT)
    end
    frame:EnableMouse(true)
    frame:RegisterForDrag("LeftButton")
    frame:SetScript("OnDragStart", function(self) self:StartMoving() end)
    frame:SetScript("OnDragStop", function(self)
      self:StopMovingOrSizing()
      savePosition(self)
    end)
    frame:SetSize(savedSize())
    place(frame)
    frame.fill = ns.makeFill(frame, "window")
    frame.fill:SetAllPoints(frame)
    ns.makeBorder(frame, "border")
    -- Esc closes the window: the client hides every frame named in this list.
    if type(UISpecialFrames) == "table" then UISpecialFrames[#UISpecialFrames + 1] = FRAME_NAME end

    ns.buildHeader(frame)
    ns.buildSidebar(frame)
    ns.buildStatusBar(frame)
    local content = CreateFrame("Frame", nil, frame)
    content:SetPoint("TOPLEFT", frame, "TOPLEFT", 1 + W.sidebar, -1 - W.header)
    content:SetPoint("BOTTOMRIGHT", frame, "BOTTOMRIGHT", -1, 1 + W.statusBar)
    frame.content = content
    buildGrip(frame)
    ns.buildPages(content)
    frame:SetScript("OnSizeChanged", onSizeChanged)
    frame:SetScript("OnHide", function() ns.closeNoteEditor() end)
    return frame
  end

  -- Moves the sidebar's indicator to the page's button.
  local function moveIndicator(frame, name, animate)
    local button = frame.sidebar.buttons[name]
    if not button then return end
    local indicator = frame.sidebar.indicator
    local target = button.top + 3
    local from = frame.indicatorTop or target
    frame.indicatorTop = target
    ns.tween(indicator, "slide", animate and 0.18 or 0, function(p)
      indicator:ClearAllPoints()
      indicator:SetPoint("TOPLEFT", frame.sidebar, "TOPLEFT", 0, -(from + (target - from) * p))
    end)
    for pageName, b in pairs(frame.sidebar.buttons) do b:SetActive(pageName == name) end
  end

  -- Shows one page: an unknown name becomes "assignments"; its refresher
  -- runs protected, so a failing page leaves the window usable.
  function ns.setPage(name)
    local frame = ns.mainFrame or build()
    if not knownPage(name) then name = "assignments" end
    local changed = frame.activePage ~= name
    for pageName, page in pairs(ns.pages) do
      if pageName ~= name then page:Hide() end
    end
    local page = ns.pages[name]
    frame.activePage = name
    settings().lastPage = name
    moveIndicator(frame, name, changed)
    -- A note editor belongs to its page: leaving the page closes it, while a
    -- redraw of the same page (late item data, a roster change) keeps it
    -- open with what the player typed.
    if changed then ns.closeNoteEditor() end
    if changed then ns.fadeIn(page, 0, 0.15) else page:Show() end
    local refresher = ns.refreshers[name]
    if refresher then
      local ok, err = pcall(refresher, page)
      if not ok then
        ns.addLog(format("page %s failed: %s", name, tostring(err)))
        ns.say(format("the %s page hit an error - see /zw log.", name))
      end
    end
    ns.refreshStatus()
    return page
  end

  -- Builds the window on first use, shows it and switches to `page`, else
  -- the current page, else the last page used, else assignments.
  function ns.openMain(page)
    local frame = ns.mainFrame or build()
    local target = page or frame.activePage or settings().lastPage or "assignments"
    if not frame:IsShown() then
      ns.fadeIn(frame, 0, 0.15)
    end
    return ns.setPage(target)
  end

  function ns.refreshActivePage()
    local frame = ns.mainFrame
    if frame and frame:IsShown() and frame.activePage then ns.setPage(frame.activePage) end
  end
end
