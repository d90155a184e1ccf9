-- The stand-in client's frame toolkit: frames, buttons, edit boxes, scroll
-- frames, textures, font strings and font objects. Each widget keeps the state
-- the tests look at (shown, points, size, text, scripts, registered events);
-- calling a method the toolkit does not have fails, so the addon cannot rely
-- on a widget method that the client lacks. Templates
-- given to CreateFrame add their methods: the backdrop methods exist only on
-- frames made with "BackdropTemplate" unless the modelled client still builds
-- them into every frame (fixture.client.backdropBuiltIn).
local Widgets = {}

local function noop() end

-- Methods shared by every region (frames, textures, font strings).
local region = {}

function region:GetName() return self._name end
function region:GetParent() return self._parent end
function region:GetObjectType() return self._type end
function region:IsObjectType(kind) return self._type == kind end
function region:Show() self._shown = true end
function region:Hide()
  local was = self._shown
  self._shown = false
  if was and self._scripts and self._scripts.OnHide then self._scripts.OnHide(self) end
end
function region:SetShown(shown) if shown then self:Show() else self:Hide() end end
function region:IsShown() return self._shown end
function region:IsVisible()
  if not self._shown then return false end
  if self._parent then return self._parent:IsVisible() end
  return true
end
function region:SetPoint(point, relativeTo, relativePoint, x, y)
  if type(relativeTo) == "number" then
    relativeTo, relativePoint, x, y = nil, nil, relativeTo, relativePoint
  end
  self._pointSets = (self._pointSets or 0) + 1
  self._points[#self._points + 1] = {
    point = point, relativeTo = relativeTo or self._parent, relativePoint = relativePoint or point,
    x = x or 0, y = y or 0,
  }
end
function region:ClearAllPoints() self._points = {} end
function region:GetNumPoints() return #self._points end
function region:GetPoint(i)
  local p = self._points[i or 1]
  if p then return p.point, p.relativeTo, p.relativePoint, p.x, p.y end
end
function region:SetAllPoints(target)
  self._points = { { point = "ALL", relativeTo = target or self._parent, x = 0, y = 0 } }
end
-- A frame's OnSizeChanged runs when its size really changes.
local function resized(self, w, h)
  local changed = w ~= self._width or h ~= self._height
  self._width, self._height = w, h
  local handler = changed and self._scripts and self._scripts.OnSizeChanged
  if handler then handler(self, w, h) end
end
function region:SetSize(w, h) resized(self, w, h) end
function region:SetWidth(w) resized(self, w, self._height) end
function region:SetHeight(h) resized(self, self._width, h) end
function region:GetWidth() return self._width or 0 end
function region:GetHeight() return self._height or 0 end
function region:GetSize() return self:GetWidth(), self:GetHeight() end
-- The centre, known for a region placed by its centre relative to a region
-- whose centre is known (enough for the minimap button).
function region:GetCenter()
  if self._center then return self._center[1], self._center[2] end
  local p = self._points[1]
  if not p or p.point ~= "CENTER" or p.relativePoint ~= "CENTER" or not p.relativeTo then return nil end
  local x, y = p.relativeTo:GetCenter()
  if not x then return nil end
  return x + p.x, y + p.y
end
function region:SetAlpha(a) self._alpha = a end
function region:GetAlpha() return self._alpha or 1 end
for _, name in ipairs({ "SetDrawLayer", "SetIgnoreParentAlpha", "SetScale" }) do region[name] = noop end
function region:GetEffectiveScale() return 1 end

-- Frames.
local frame = setmetatable({}, { __index = region })

function frame:SetScript(name, fn) self._scripts[name] = fn end
function frame:GetScript(name) return self._scripts[name] end
function frame:HookScript(name, fn)
  local old = self._scripts[name]
  self._scripts[name] = function(...)
    if old then old(...) end
    fn(...)
  end
end
function frame:RegisterEvent(event)
  if not self._client.knownEvents[event] then
    error("Attempt to register unknown event \"" .. event .. "\"", 2)
  end
  self._events[event] = true
end
function frame:UnregisterEvent(event) self._events[event] = nil end
function frame:UnregisterAllEvents() self._events = {} end
function frame:IsEventRegistered(event) return self._events[event] == true end
function frame:SetFrameStrata(strata) self._strata = strata end
function frame:GetFrameStrata() return self._strata or "MEDIUM" end
function frame:SetFrameLevel(level) self._level = level end
function frame:GetFrameLevel() return self._level or 1 end
function frame:GetID() return self._id or 0 end
function frame:SetID(id) self._id = id end
function frame:CreateTexture(name, layer)
  local t = Widgets.region(self._client, "Texture", name, self)
  t._layer = layer
  return t
end
function frame:CreateFontString(name, layer, template)
  local fs = Widgets.region(self._client, "FontString", name, self)
  fs._layer, fs._fontObject = layer, template
  return fs
end
function frame:IsMouseOver() return false end
function frame:GetLeft() return self._left end
function frame:GetTop() return self._top end
for _, name in ipairs({ "EnableMouse", "EnableMouseWheel", "SetMovable", "SetResizable", "SetClampedToScreen",
  "RegisterForDrag", "StartMoving", "StartSizing", "StopMovingOrSizing", "SetToplevel", "Raise", "Lower",
  "SetResizeBounds", "SetMinResize", "SetMaxResize", "SetHitRectInsets", "SetClipsChildren",
  "SetUserPlaced", "SetDontSavePosition" }) do
  frame[name] = noop
end

-- The methods "BackdropTemplate" adds.
local backdrop = {}
function backdrop:SetBackdrop(info) self._backdrop = info end
function backdrop:GetBackdrop() return self._backdrop end
function backdrop:SetBackdropColor(r, g, b, a) self._backdropColor = { r, g, b, a } end
function backdrop:SetBackdropBorderColor(r, g, b, a) self._backdropBorderColor = { r, g, b, a } end

-- Buttons.
local button = setmetatable({}, { __index = frame })
function button:RegisterForClicks(...) self._clicks = { ... } end
function button:SetText(text) self._text = text end
function button:GetText() return self._text end
function button:Enable() self._enabled = true end
function button:Disable() self._enabled = false end
function button:SetEnabled(on) self._enabled = on and true or false end
function button:IsEnabled() return self._enabled ~= false end
function button:Click(which)
  if self._scripts.OnClick then self._scripts.OnClick(self, which or "LeftButton", false) end
end
function button:SetNormalTexture(t) self._normalTexture = t end
function button:SetPushedTexture(t) self._pushedTexture = t end
function button:SetHighlightTexture(t) self._highlightTexture = t end
function button:SetDisabledTexture(t) self._disabledTexture = t end
for _, name in ipairs({ "SetNormalFontObject", "SetHighlightFontObject", "SetDisabledFontObject", "LockHighlight",
  "UnlockHighlight", "SetButtonState" }) do
  button[name] = noop
end

-- Edit boxes.
local editBox = setmetatable({}, { __index = frame })
-- Text longer than the letter limit is cut, as the game's edit box does.
function editBox:SetText(text)
  text = tostring(text or "")
  if self._maxLetters and self._maxLetters > 0 then
    local letters, cut = 0, #text
    for position in text:gmatch("()[^\128-\191]") do
      letters = letters + 1
      if letters > self._maxLetters then
        cut = position - 1
        break
      end
    end
    text = text:sub(1, cut)
  end
  self._text = text
  if self._scripts.OnTextChanged then self._scripts.OnTextChanged(self, false) end
end
-- The player types `text` into the box: it takes focus and its
-- OnTextChanged runs with userInput true.
function editBox:Type(text)
  self:SetFocus()
  self._text = (self._text or "") .. text
  if self._scripts.OnTextChanged then self._scripts.OnTextChanged(self, true) end
end
function editBox:GetText() return self._text or "" end
function editBox:SetMaxLetters(n) self._maxLetters = n end
function editBox:GetMaxLetters() return self._maxLetters or 0 end
function editBox:SetFocus()
  for _, w in ipairs(self._client.widgets) do
    if w ~= self and w._focus then w:ClearFocus() end
  end
  local had = self._focus
  self._focus = true
  if not had and self._scripts.OnEditFocusGained then self._scripts.OnEditFocusGained(self) end
end
function editBox:ClearFocus()
  local had = self._focus
  self._focus = false
  if had and self._scripts.OnEditFocusLost then self._scripts.OnEditFocusLost(self) end
end
function editBox:HasFocus() return self._focus == true end
-- The selection: the whole text unless a range is given.
function editBox:HighlightText(from, to)
  self._highlight = { from or 0, to or #(self._text or "") }
end
function editBox:GetHighlight() return self._highlight end
for _, name in ipairs({ "SetAutoFocus", "SetFontObject", "SetTextInsets",
  "SetMultiLine", "SetNumeric", "SetJustifyH", "SetTextColor", "SetCursorPosition" }) do
  editBox[name] = noop
end

-- Scroll frames.
local scrollFrame = setmetatable({}, { __index = frame })
function scrollFrame:SetScrollChild(child) self._scrollChild = child end
function scrollFrame:GetScrollChild() return self._scrollChild end
function scrollFrame:SetVerticalScroll(v) self._scroll = v end
function scrollFrame:GetVerticalScroll() return self._scroll or 0 end
function scrollFrame:GetVerticalScrollRange()
  local child = self._scrollChild
  return math.max(0, (child and child:GetHeight() or 0) - self:GetHeight())
end

-- Textures.
local texture = setmetatable({}, { __index = region })
function texture:SetTexture(path) self._texture = path end
function texture:GetTexture() return self._texture end
function texture:SetColorTexture(r, g, b, a) self._color = { r, g, b, a } end
function texture:SetVertexColor(r, g, b, a) self._vertexColor = { r, g, b, a } end
for _, name in ipairs({ "SetTexCoord", "SetBlendMode", "SetGradient", "SetRotation", "SetDesaturated",
  "SetHorizTile", "SetVertTile", "SetSnapToPixelGrid", "SetTexelSnappingBias" }) do
  texture[name] = noop
end

-- Font strings: widths come from the client's font renderer stand-in.
local fontString = setmetatable({}, { __index = region })
function fontString:SetText(text) self._text = text end
function fontString:GetText() return self._text end
function fontString:SetFont(file, size, flags)
  self._font = { file, size, flags }
  return true
end
function fontString:GetFont()
  local f = self._font or {}
  return f[1], f[2], f[3]
end
function fontString:SetFontObject(font) self._fontObject = font end
function fontString:GetFontObject() return self._fontObject end
function fontString:SetTextColor(r, g, b, a) self._textColor = { r, g, b, a } end
function fontString:GetStringWidth()
  local font = self._font or (type(self._fontObject) == "table" and self._fontObject._font) or {}
  return self._client:textWidth(font[1], font[2], self._text)
end
function fontString:GetStringHeight() return self._font and self._font[2] or 12 end
for _, name in ipairs({ "SetJustifyH", "SetJustifyV", "SetWordWrap", "SetNonSpaceWrap", "SetMaxLines",
  "SetShadowOffset", "SetShadowColor", "SetSpacing", "SetIndentedWordWrap" }) do
  fontString[name] = noop
end

-- Font objects made by CreateFont.
local font = {}
function font:GetName() return self._name end
function font:SetFont(file, size, flags)
  self._font = { file, size, flags }
  return true
end
function font:GetFont()
  return self._font[1], self._font[2], self._font[3]
end
function font:SetShadowOffset(x, y) self._shadowOffset = { x, y } end
function font:SetShadowColor(r, g, b, a) self._shadowColor = { r, g, b, a } end
function font:SetTextColor(r, g, b, a) self._textColor = { r, g, b, a } end
function font:CopyFontObject(other) self._font = { other:GetFont() } end

-- The game tooltip: the lines it shows and whom it belongs to.
local tooltip = setmetatable({}, { __index = frame })
function tooltip:SetOwner(owner, anchor)
  self._owner, self._anchor, self._lines = owner, anchor, {}
end
function tooltip:GetOwner() return self._owner end
function tooltip:SetText(text) self._lines = { text } end
function tooltip:AddLine(text) self._lines[#self._lines + 1] = text end
function tooltip:AddDoubleLine(left, right) self._lines[#self._lines + 1] = left .. " " .. right end
function tooltip:ClearLines() self._lines = {} end
function tooltip:SetHyperlink(link) self._lines = { link } end

local METHODS = {
  Frame = frame, Button = button, CheckButton = button, EditBox = editBox, ScrollFrame = scrollFrame,
  Texture = texture, FontString = fontString, Font = font, GameTooltip = tooltip, StatusBar = frame,
  Slider = frame, Cooldown = frame, Model = frame,
}

-- A widget is a table whose methods come from its kind, as in the game:
-- reading a field nobody set answers nil, and calling a method the kind does
-- not have fails with "attempt to call method".
local METATABLES = {}
for kind, methods in pairs(METHODS) do METATABLES[kind] = { __index = methods } end

-- A region of the given kind, recorded by the client.
function Widgets.region(client, kind, name, parent)
  local mt = METATABLES[kind]
  if not mt then error("the stand-in client has no widget type " .. tostring(kind), 3) end
  local obj = setmetatable({
    _client = client, _type = kind, _name = name, _parent = parent, _shown = true,
    _points = {}, _scripts = {}, _events = {},
  }, mt)
  client.widgets[#client.widgets + 1] = obj
  if name then client.env[name] = obj end
  return obj
end

local function hasTemplate(templates, wanted)
  for template in tostring(templates or ""):gmatch("[^,%s]+") do
    if template == wanted then return true end
  end
  return false
end

-- The client's CreateFrame.
function Widgets.createFrame(client, kind, name, parent, templates)
  local f = Widgets.region(client, kind, name, parent)
  f._templates = templates
  if client.features.backdropBuiltIn or hasTemplate(templates, "BackdropTemplate") then
    for method, fn in pairs(backdrop) do rawset(f, method, fn) end
  end
  client.frames[#client.frames + 1] = f
  return f
end

function Widgets.font(client, name, file, size)
  local f = setmetatable({ _client = client, _name = name, _font = { file, size, "" } }, METATABLES.Font)
  if name then client.env[name] = f end
  return f
end

return Widgets
