-- Chrome: the minimap button and the client's addon compartment entry.
local _, ns = ...

local try, number = ns.try, ns.number
local cos, sin, rad, deg, atan2 = math.cos, math.sin, math.rad, math.deg, math.atan2
local format = string.format

local DEFAULT_ANGLE = 200
local BUTTON_SIZE = 31

local function settings()
  return ns.getDb().settings
end

-- Opens the main window on `page` (nil: the last page).
function ns.openPage(page)
  ns.openMain(page)
  return true
end

function ns.toggleMain()
  local frame = ns.mainFrame
  if frame and frame.IsShown and frame:IsShown() then
    frame:Hide()
  else
    ns.openPage()
  end
end

local function angle()
  return number(settings().minimapAngle, DEFAULT_ANGLE)
end

local function place(button)
  local radius = number(try(Minimap.GetWidth, Minimap), 140) / 2 + 5
  local a = rad(angle())
  button:ClearAllPoints()
  button:SetPoint("CENTER", Minimap, "CENTER", cos(a) * radius, sin(a) * radius)
end

-- Puts the button where the saved angle says and shows or hides it.
function ns.refreshChrome()
  local button = ns.minimapButton
  if not button then return end
  place(button)
  -- Until the saved settings are loaded, the button stays hidden.
  if not ns.savedLoaded or settings().minimapHidden then button:Hide() else button:Show() end
end

local lastCursorX, lastCursorY

-- While dragging this runs every frame: nothing to do unless the cursor moved.
local function followCursor(_, _, force)
  local cx, cy = GetCursorPosition()
  if not force and cx == lastCursorX and cy == lastCursorY then return end
  lastCursorX, lastCursorY = cx, cy
  local mx, my = Minimap:GetCenter()
  local scale = number(try(Minimap.GetEffectiveScale, Minimap), 1)
  if not (mx and my and cx and cy) then return end
  settings().minimapAngle = deg(atan2(cy / scale - my, cx / scale - mx)) % 360
  place(ns.minimapButton)
end

local function showTooltip(owner)
  if not GameTooltip then return end
  try(GameTooltip.SetOwner, GameTooltip, owner, "ANCHOR_LEFT")
  try(GameTooltip.SetText, GameTooltip, "Zestwick")
  try(GameTooltip.AddLine, GameTooltip, "Click: open the Zestwick window", 1, 1, 1)
  try(GameTooltip.AddLine, GameTooltip, "Drag: move this button", 1, 1, 1)
  try(GameTooltip.Show, GameTooltip)
end

local function hideTooltip()
  if GameTooltip then try(GameTooltip.Hide, GameTooltip) end
end

-- Creates the minimap button once; nil when the client has no minimap.
function ns.createMinimapButton()
  if ns.minimapButton then
    ns.refreshChrome()
    return ns.minimapButton
  end
  if not Minimap or type(CreateFrame) ~= "function" then return nil end
  local button = CreateFrame("Button", "ZestwickMinimapButton", Minimap)
  button:SetSize(BUTTON_SIZE, BUTTON_SIZE)
  button:SetFrameStrata("MEDIUM")
  button:SetFrameLevel(8)
  button:RegisterForClicks("LeftButtonUp")
  button:RegisterForDrag("LeftButton")
  button:SetHighlightTexture("Interface\\Minimap\\UI-Minimap-ZoomButton-Highlight")

  local icon = button:CreateTexture(nil, "BACKGROUND")
  icon:SetSize(20, 20)
  icon:SetPoint("CENTER", button, "CENTER", 0, 1)
  icon:SetTexture(ns.ADDON_ICON)
  local border = button:CreateTexture(nil, "OVERLAY")
  border:SetSize(53, 53)
  border:SetPoint("TOPLEFT", button, "TOPLEFT", 0, 0)
  border:SetTexture("Interface\\Minimap\\MiniMap-TrackingBorder")

  button:SetScript("OnClick", function() ns.toggleMain() end)
  button:SetScript("OnEnter", showTooltip)
  button:SetScript("OnLeave", hideTooltip)
  button:SetScript("OnDragStart", function(self)
    lastCursorX, lastCursorY = nil, nil
    self:SetScript("OnUpdate", followCursor)
  end)
  button:SetScript("OnDragStop", function(self)
    self:SetScript("OnUpdate", nil)
    followCursor(self, 0, true)
  end)
  -- A child of the minimap hides and shows with it; resizing moves the edge.
  if Minimap.HookScript then
    Minimap:HookScript("OnSizeChanged", function() ns.refreshChrome() end)
  end

  ns.minimapButton = button
  ns.refreshChrome()
  return button
end

-- "/zw minimap": shows or hides the button.
function ns.toggleMinimapButton()
  local s = settings()
  s.minimapHidden = (not s.minimapHidden) or nil
  if not s.minimapHidden and not ns.minimapButton then ns.createMinimapButton() end
  ns.refreshChrome()
  ns.notify("Minimap icon " .. (s.minimapHidden and "hidden." or "shown."), "info")
end

-- "/zw icon": where the button is and why it may not be visible.
function ns.minimapDiagnostics()
  local lines = { format("minimap: %s, button: %s", Minimap and "yes" or "no", ns.minimapButton and "yes" or "no") }
  local button = ns.minimapButton
  if button then
    local x, y = button:GetCenter()
    lines[#lines + 1] = format("shown: %s, visible: %s, strata: %s, level: %s",
      tostring(button:IsShown()), tostring(button:IsVisible()),
      tostring(button:GetFrameStrata()), tostring(button:GetFrameLevel()))
    local centre = x and y and format("%.0f, %.0f", x, y) or "unknown"
    lines[#lines + 1] = format("centre: %s, angle: %.0f, hidden setting: %s",
      centre, angle(), tostring(settings().minimapHidden or false))
  end
  return lines
end

-- The addon compartment of the client's minimap menu.
function Zestwick_OnCompartmentClick()
  ns.openPage()
end

function Zestwick_OnCompartmentEnter(_, button)
  showTooltip(button)
end

function Zestwick_OnCompartmentLeave()
  hideTooltip()
end
