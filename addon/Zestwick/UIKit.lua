-- UIKit: the widgets every page is built from: text, panels, dividers,
-- buttons in four tones, inputs, icon buttons, tooltips, chips and tabs, the
-- scrolling list renderer with its row kinds, the note editor and toasts.
local _, ns = ...

local type, ipairs, pairs, tostring, tonumber = type, ipairs, pairs, tostring, tonumber
local max, min, floor = math.max, math.min, math.floor
local try = ns.try
local rgb, rgba = ns.rgb, ns.rgba

local UI = {}
ns.UI = UI
ns.builders, ns.refreshers = ns.builders or {}, ns.refreshers or {}

local WHITE = ns.WHITE_TEXTURE
local HOVER_FADE = 0.1

---------------------------------------------------------------------------
-- Basics
---------------------------------------------------------------------------
do
  -- A font string in an addon font and a named colour.
  function ns.makeText(parent, font, color, layer)
    local text = parent:CreateFontString(nil, layer or "OVERLAY")
    text:SetFontObject(ns.fontObject(font or "row"))
    text:SetTextColor(rgb(color or "text"))
    text:SetJustifyH("LEFT")
    return text
  end

  -- A solid texture of a named colour.
  function ns.makeFill(parent, color, layer, alpha)
    local fill = parent:CreateTexture(nil, layer or "BACKGROUND")
    fill:SetColorTexture(rgb(color, alpha))
    return fill
  end
  local makeFill = ns.makeFill

  -- Four one-pixel edges around a frame, in a named colour.
  function ns.makeBorder(frame, color, alpha)
    local edges = {}
    local sides = {
      { "TOPLEFT", "TOPRIGHT", nil, 1 }, { "BOTTOMLEFT", "BOTTOMRIGHT", nil, 1 },
      { "TOPLEFT", "BOTTOMLEFT", 1, nil }, { "TOPRIGHT", "BOTTOMRIGHT", 1, nil },
    }
    for i, side in ipairs(sides) do
      local edge = makeFill(frame, color or "border", "BORDER", alpha)
      edge:SetPoint(side[1], frame, side[1], 0, 0)
      edge:SetPoint(side[2], frame, side[2], 0, 0)
      if side[3] then edge:SetWidth(side[3]) else edge:SetHeight(side[4]) end
      edges[i] = edge
    end
    frame.edges = edges
    return edges
  end

  function ns.setBorderColor(frame, color, alpha)
    for _, edge in ipairs(frame.edges or {}) do edge:SetColorTexture(rgb(color, alpha)) end
  end

  -- A filled, bordered frame.
  function ns.makePanel(parent, fill, border)
    local panel = CreateFrame("Frame", nil, parent)
    panel.fill = makeFill(panel, fill or "panel")
    panel.fill:SetAllPoints(panel)
    ns.makeBorder(panel, border or "border")
    return panel
  end

  -- A one-pixel horizontal rule.
  function ns.makeDivider(parent, color, alpha)
    local rule = makeFill(parent, color or "border", "ARTWORK", alpha)
    rule:SetHeight(1)
    return rule
  end

  -- Title and one line shown while the pointer is over `frame`.
  function ns.setTooltip(frame, title, line)
    frame.tooltipTitle, frame.tooltipLine = title, line
    if frame.tooltipHooked then return end
    frame.tooltipHooked = true
    frame:HookScript("OnEnter", function(self)
      if not GameTooltip or not self.tooltipTitle then return end
      try(GameTooltip.SetOwner, GameTooltip, self, "ANCHOR_RIGHT")
      try(GameTooltip.SetText, GameTooltip, self.tooltipTitle)
      if self.tooltipLine then try(GameTooltip.AddLine, GameTooltip, self.tooltipLine, 1, 1, 1, true) end
      try(GameTooltip.Show, GameTooltip)
    end)
    frame:HookScript("OnLeave", function()
      if GameTooltip then try(GameTooltip.Hide, GameTooltip) end
    end)
  end
end

---------------------------------------------------------------------------
-- Buttons and inputs
---------------------------------------------------------------------------
do
  -- Fill, border, text and hover colours of each tone: { fill, fillAlpha,
  -- border, text, hoverFill, hoverAlpha, hoverBorder, hoverText }.
  local TONES = {
    primary = { "accent", 1, "accent", "dark", "accentBright", 1, "accentBright", "dark" },
    default = { "panel", 1, "border", "text", "hover", 1, "ice", "ice" },
    ghost = { "hover", 0, "hover", "muted", "hover", 1, "hover", "text" },
    danger = { "hover", 0, "hover", "muted", "danger", 0.18, "danger", "danger" },
    nav = { "hover", 0, "hover", "muted", "hover", 0.7, "hover", "accentBright" },
  }
  UI.TONES = TONES

  local function paint(button, hovered, fade)
    local tone = TONES[button.tone] or TONES.default
    local fill, fillAlpha, border, text
    if button.active and not button.nav then
      fill, fillAlpha, border, text = "accent", 0.16, "accent", "accent"
    elseif button.active then
      fill, fillAlpha, border, text = "hover", 1, "hover", "accentBright"
    elseif hovered then
      fill, fillAlpha, border, text = tone[5], tone[6], tone[7], tone[8]
    else
      fill, fillAlpha, border, text = tone[1], tone[2], tone[3], tone[4]
    end
    local target = rgba(fill, fillAlpha)
    if fade and button.paintedFill then
      ns.fadeColors(button.fill, button.paintedFill, target, HOVER_FADE)
    else
      ns.cancelTween(button.fill, "color")
      button.fill:SetColorTexture(target[1], target[2], target[3], target[4])
    end
    button.paintedFill = target
    ns.setBorderColor(button, border, button.nav and 0 or 1)
    button.label:SetTextColor(rgb(text))
  end
  UI.paintButton = paint

  -- A button in a tone ("primary", "default", "ghost", "danger"); `nav`
  -- makes a flat navigation row. button:SetActive(on) marks the chosen one.
  function ns.makeButton(parent, label, tone, width, height, nav)
    local button = CreateFrame("Button", nil, parent)
    button.tone, button.nav = nav and "nav" or (tone or "default"), nav and true or false
    button:SetSize(width or 96, height or 26)
    button.fill = ns.makeFill(button, "panel")
    button.fill:SetAllPoints(button)
    ns.makeBorder(button, "border")
    button.label = ns.makeText(button, nav and "row" or "label", "text")
    if nav then
      button.label:SetPoint("LEFT", button, "LEFT", 14, 0)
    else
      button.label:SetPoint("CENTER", button, "CENTER", 0, 0)
      button.label:SetJustifyH("CENTER")
    end
    button.label:SetText(label or "")
    function button.SetActive(self, on)
      self.active = on and true or false
      paint(self, false, false)
    end
    function button.SetLabel(self, text)
      self.label:SetText(text)
    end
    button:SetScript("OnEnter", function(self) paint(self, true, true) end)
    button:SetScript("OnLeave", function(self) paint(self, false, true) end)
    paint(button, false, false)
    return button
  end

  -- Sizes a button to its label: at least `minWidth`, `padding` each side.
  function ns.fitButton(button, minWidth, padding)
    local width = ns.number(try(button.label.GetStringWidth, button.label), 0) + 2 * (padding or 12)
    button:SetWidth(max(minWidth or 0, floor(width + 0.5)))
    return button:GetWidth()
  end

  -- A one-line input; Esc clears its focus.
  function ns.makeInput(parent, width, height)
    local box = CreateFrame("EditBox", nil, parent)
    box:SetSize(width or 200, height or 26)
    box:SetAutoFocus(false)
    box:SetFontObject(ns.fontObject("row"))
    box:SetTextInsets(8, 8, 0, 0)
    box.fill = ns.makeFill(box, "dark")
    box.fill:SetAllPoints(box)
    ns.makeBorder(box, "border")
    box:SetScript("OnEscapePressed", function(self) self:ClearFocus() end)
    box:SetScript("OnEditFocusGained", function(self) ns.setBorderColor(self, "ice") end)
    box:SetScript("OnEditFocusLost", function(self) ns.setBorderColor(self, "border") end)
    return box
  end

  -- A square button showing a texture, with a tooltip.
  function ns.makeIconButton(parent, texture, size, title, line, onClick)
    local button = CreateFrame("Button", nil, parent)
    button:SetSize(size or 20, size or 20)
    button.icon = button:CreateTexture(nil, "ARTWORK")
    button.icon:SetAllPoints(button)
    button.icon:SetTexture(texture)
    button.icon:SetVertexColor(rgb("muted"))
    button:SetScript("OnEnter", function(self) self.icon:SetVertexColor(rgb("accentBright")) end)
    button:SetScript("OnLeave", function(self) self.icon:SetVertexColor(rgb("muted")) end)
    if title then ns.setTooltip(button, title, line) end
    if onClick then button:SetScript("OnClick", onClick) end
    return button
  end
end

---------------------------------------------------------------------------
-- Chips and tabs
---------------------------------------------------------------------------
do
  local CHIP_HEIGHT, CHIP_GAP, CHIP_MIN = 24, 6, 40

  -- A wrapping row of toggle chips ({ label, key, active } each); answers
  -- the height used, 0 and hidden without items.
  function ns.layoutChips(bar, items, maxWidth, onClick)
    bar.chips = bar.chips or {}
    for _, chip in ipairs(bar.chips) do chip:Hide() end
    if not items or #items == 0 then
      bar:Hide()
      bar:SetHeight(0)
      return 0
    end
    bar:Show()
    local x, y = 0, 0
    for i, item in ipairs(items) do
      local chip = bar.chips[i]
      if not chip then
        chip = ns.makeButton(bar, "", "ghost", CHIP_MIN, CHIP_HEIGHT)
        bar.chips[i] = chip
      end
      chip:SetLabel(item.label)
      ns.fitButton(chip, CHIP_MIN, 10)
      chip:SetActive(item.active)
      chip:SetScript("OnClick", function() onClick(item.key, item) end)
      local width = chip:GetWidth()
      if x > 0 and x + width > maxWidth then
        x, y = 0, y + CHIP_HEIGHT + CHIP_GAP
      end
      chip:ClearAllPoints()
      chip:SetPoint("TOPLEFT", bar, "TOPLEFT", x, -y)
      chip:Show()
      x = x + width + CHIP_GAP
    end
    local height = y + CHIP_HEIGHT
    bar:SetHeight(height)
    return height
  end

  -- Text tabs on a baseline; the active one is underlined in the accent.
  function ns.layoutTabs(bar, items, onClick)
    bar.tabs = bar.tabs or {}
    bar:SetHeight(28)
    if not bar.baseline then
      bar.baseline = ns.makeDivider(bar)
      bar.baseline:SetPoint("BOTTOMLEFT", bar, "BOTTOMLEFT", 0, 0)
      bar.baseline:SetPoint("BOTTOMRIGHT", bar, "BOTTOMRIGHT", 0, 0)
    end
    for _, tab in ipairs(bar.tabs) do tab:Hide() end
    local x = 0
    for i, item in ipairs(items) do
      local tab = bar.tabs[i]
      if not tab then
        tab = CreateFrame("Button", nil, bar)
        tab:SetHeight(28)
        tab.label = ns.makeText(tab, "title", "muted")
        tab.label:SetPoint("CENTER", tab, "CENTER", 0, 1)
        tab.underline = ns.makeFill(tab, "accent", "ARTWORK")
        tab.underline:SetHeight(2)
        tab.underline:SetPoint("BOTTOMLEFT", tab, "BOTTOMLEFT", 0, 0)
        tab.underline:SetPoint("BOTTOMRIGHT", tab, "BOTTOMRIGHT", 0, 0)
        bar.tabs[i] = tab
      end
      tab.label:SetText(item.label)
      tab:SetWidth(max(60, ns.number(try(tab.label.GetStringWidth, tab.label), 0) + 24))
      tab.active = item.active and true or false
      tab.label:SetTextColor(rgb(tab.active and "accentBright" or "muted"))
      tab.underline:SetShown(tab.active)
      tab:SetScript("OnClick", function() onClick(item.key, item) end)
      tab:ClearAllPoints()
      tab:SetPoint("BOTTOMLEFT", bar, "BOTTOMLEFT", x, 0)
      tab:Show()
      x = x + tab:GetWidth() + 4
    end
    return 28
  end
end

---------------------------------------------------------------------------
-- The list renderer and the shared row kinds
---------------------------------------------------------------------------
do
  local WHEEL_STEP, THUMB_MIN = 48, 24
  local ROW_KINDS = {}
  ns.ROW_KINDS = ROW_KINDS

  local function innerWidth(width)
    return max(60, (width or 400) - 10)
  end

  local function setScroll(list, offset)
    local range = max(0, list.contentHeight - list.scroll:GetHeight())
    offset = max(0, min(offset, range))
    list.scroll:SetVerticalScroll(offset)
    list.offset = offset
    local view = list.scroll:GetHeight()
    if list.contentHeight > view and view > 0 then
      local track = view - 4
      local length = max(THUMB_MIN, floor(track * view / list.contentHeight))
      local travel = track - length
      list.thumb:SetHeight(length)
      list.thumb:ClearAllPoints()
      list.thumb:SetPoint("TOPRIGHT", list, "TOPRIGHT", -2, -2 - (range > 0 and travel * offset / range or 0))
      list.thumb:Show()
    else
      list.thumb:Hide()
    end
  end
  ns.setListScroll = setScroll

  -- A bordered frame with a scroll area and a thin thumb.
  function ns.createList(parent)
    local list = ns.makePanel(parent, "panel", "border")
    list.scroll = CreateFrame("ScrollFrame", nil, list)
    list.scroll:SetPoint("TOPLEFT", list, "TOPLEFT", 1, -1)
    list.scroll:SetPoint("BOTTOMRIGHT", list, "BOTTOMRIGHT", -1, 1)
    list.content = CreateFrame("Frame", nil, list.scroll)
    list.content:SetSize(100, 1)
    list.scroll:SetScrollChild(list.content)
    list.thumb = ns.makeFill(list, "muted", "OVERLAY", 0.5)
    list.thumb:SetWidth(3)
    list.thumb:Hide()
    list.pools, list.offset, list.contentHeight = {}, 0, 0
    list:EnableMouseWheel(true)
    list:SetScript("OnMouseWheel", function(self, delta) setScroll(self, self.offset - delta * WHEEL_STEP) end)
    return list
  end

  -- Draws `rows` (descriptions with a `kind`) from the top; frames come from
  -- a pool per kind, so re-rendering creates frames only for extra rows.
  function ns.renderList(list, rows, width, resetScroll)
    local w = innerWidth(width)
    list.content:SetWidth(w)
    local used, y, stripe = {}, 0, 0
    for _, row in ipairs(rows or {}) do
      local kind = type(row) == "table" and ROW_KINDS[row.kind]
      if kind then
        local pool = list.pools[row.kind]
        if not pool then
          pool = {}
          list.pools[row.kind] = pool
        end
        local n = (used[row.kind] or 0) + 1
        used[row.kind] = n
        local frame = pool[n]
        if not frame then
          frame = kind.create(list.content, w)
          pool[n] = frame
        end
        frame:SetWidth(w)
        if kind.striped then
          stripe = stripe + 1
          if frame.stripe then frame.stripe:SetColorTexture(rgb(stripe % 2 == 0 and "panelAlt" or "panel")) end
        else
          stripe = 0
        end
        local height = kind.update(frame, row, w)
        if type(height) ~= "number" then height = kind.height or 24 end
        frame:SetHeight(height)
        frame:ClearAllPoints()
        frame:SetPoint("TOPLEFT", list.content, "TOPLEFT", 0, -y)
        frame:Show()
        y = y + height + (row.gap or kind.gap or 0)
      end
    end
    for kindName, pool in pairs(list.pools) do
      for i = (used[kindName] or 0) + 1, #pool do pool[i]:Hide() end
    end
    list.contentHeight = y + 4
    list.content:SetHeight(list.contentHeight)
    setScroll(list, resetScroll and 0 or list.offset)
  end

  -- A kind's frame: a plain frame of the row's width.
  local function rowFrame(parent, width, height)
    local frame = CreateFrame("Frame", nil, parent)
    frame:SetSize(width, height)
    return frame
  end
  UI.rowFrame = rowFrame

  ROW_KINDS.section = {
    height = 34,
    create = function(parent, width)
      local f = rowFrame(parent, width, 34)
      f.title = ns.makeText(f, "eyebrow", "accent")
      f.title:SetPoint("BOTTOMLEFT", f, "BOTTOMLEFT", 4, 10)
      f.meta = ns.makeText(f, "caps", "faint")
      f.meta:SetPoint("BOTTOMRIGHT", f, "BOTTOMRIGHT", -4, 10)
      f.meta:SetJustifyH("RIGHT")
      f.rule = ns.makeDivider(f, "accent", 0.35)
      f.rule:SetPoint("BOTTOMLEFT", f, "BOTTOMLEFT", 4, 4)
      f.rule:SetPoint("BOTTOMRIGHT", f, "BOTTOMRIGHT", -4, 4)
      try(f.rule.SetGradient, f.rule, "HORIZONTAL", { r = 0.9, g = 0.77, b = 0.33, a = 0.5 },
        { r = 0.9, g = 0.77, b = 0.33, a = 0 })
      return f
    end,
    update = function(f, row)
      -- Names from the guild's data (bosses, raids) may be in any script;
      -- Cinzel has Latin letters only, so they take the body font.
      f.title:SetFontObject(ns.fontObject(row.name and "label" or "eyebrow"))
      f.title:SetText(tostring(row.text or ""):upper())
      f.meta:SetText(row.meta or "")
    end,
  }

  ROW_KINDS.subheader = {
    height = 26,
    create = function(parent, width)
      local f = rowFrame(parent, width, 26)
      f.text = ns.makeText(f, "caps", "muted")
      f.text:SetPoint("LEFT", f, "LEFT", 6, 0)
      return f
    end,
    update = function(f, row) f.text:SetText(row.text or "") end,
  }

  ROW_KINDS.text = {
    height = 20,
    create = function(parent, width)
      local f = rowFrame(parent, width, 20)
      f.text = ns.makeText(f, "small", "text")
      f.text:SetPoint("TOPLEFT", f, "TOPLEFT", 6, -8)
      f.text:SetWordWrap(true)
      return f
    end,
    update = function(f, row, width)
      f.text:SetWidth(width - 12)
      f.text:SetText(row.text or "")
      f.text:SetTextColor(rgb(row.color or "text"))
      return max(20, ns.number(try(f.text.GetStringHeight, f.text), 12) + 16)
    end,
  }

  ROW_KINDS.spacer = {
    height = 8,
    create = function(parent, width) return rowFrame(parent, width, 8) end,
    update = function(_, row) return row.height or 8 end,
  }

  ROW_KINDS.empty = {
    height = 150,
    create = function(parent, width)
      local f = rowFrame(parent, width, 150)
      f.icon = f:CreateTexture(nil, "ARTWORK")
      f.icon:SetSize(40, 40)
      f.icon:SetPoint("TOP", f, "TOP", 0, -24)
      f.title = ns.makeText(f, "title", "accentBright")
      f.title:SetPoint("TOP", f.icon, "BOTTOM", 0, -12)
      f.title:SetJustifyH("CENTER")
      f.hint = ns.makeText(f, "small", "muted")
      f.hint:SetPoint("TOP", f.title, "BOTTOM", 0, -6)
      f.hint:SetJustifyH("CENTER")
      f.hint:SetWordWrap(true)
      return f
    end,
    update = function(f, row, width)
      f.icon:SetTexture(row.icon or ns.ADDON_ICON)
      f.title:SetText(row.title or "")
      f.hint:SetWidth(min(420, width - 40))
      f.hint:SetText(row.hint or "")
    end,
  }

  -- The first letter or digit of a name, for tiles without a real item.
  local function initial(name)
    local letter = type(name) == "string" and name:match("[%w]")
    return letter and letter:upper() or "?"
  end
  UI.initial = initial

  -- The item row: icon plate bordered in the quality colour, the name in it,
  -- a muted second line, a check mark and a warning dot, the item's tooltip
  -- on hover, and shift-click linking the item into chat.
  ROW_KINDS.item = {
    height = 40,
    striped = true,
    create = function(parent, width)
      local f = CreateFrame("Button", nil, parent)
      f:SetSize(width, 40)
      f.stripe = ns.makeFill(f, "panel")
      f.stripe:SetAllPoints(f)
      f.plate = CreateFrame("Frame", nil, f)
      f.plate:SetSize(30, 30)
      f.plate:SetPoint("LEFT", f, "LEFT", 6, 0)
      ns.makeBorder(f.plate, "border")
      f.icon = f.plate:CreateTexture(nil, "ARTWORK")
      f.icon:SetPoint("TOPLEFT", f.plate, "TOPLEFT", 1, -1)
      f.icon:SetPoint("BOTTOMRIGHT", f.plate, "BOTTOMRIGHT", -1, 1)
      f.letter = ns.makeText(f.plate, "title", "accentBright")
      f.letter:SetPoint("CENTER", f.plate, "CENTER", 0, 0)
      f.name = ns.makeText(f, "row", "text")
      f.name:SetPoint("TOPLEFT", f.plate, "TOPRIGHT", 8, -1)
      f.detail = ns.makeText(f, "small", "muted")
      f.detail:SetPoint("BOTTOMLEFT", f.plate, "BOTTOMRIGHT", 8, 1)
      f.check = f:CreateTexture(nil, "OVERLAY")
      f.check:SetSize(14, 14)
      f.check:SetTexture("Interface\\RaidFrame\\ReadyCheck-Ready")
      f.check:SetPoint("RIGHT", f, "RIGHT", -8, 0)
      f.warning = ns.makeFill(f, "warning", "OVERLAY")
      f.warning:SetSize(6, 6)
      f.warning:SetPoint("TOPLEFT", f.plate, "TOPRIGHT", -4, 2)
      f.right = ns.makeText(f, "caps", "muted")
      f.right:SetPoint("RIGHT", f, "RIGHT", -28, 0)
      f.right:SetJustifyH("RIGHT")
      f:SetScript("OnEnter", function(self)
        if self.itemId or self.link then ns.showItemTooltip(self, self.itemId, self.link) end
      end)
      f:SetScript("OnLeave", function() if GameTooltip then try(GameTooltip.Hide, GameTooltip) end end)
      f:SetScript("OnClick", function(self, mouseButton)
        if ns.isLinkClick() and (self.itemId or self.link) then
          ns.linkToChat(self.itemId, self.link)
        elseif self.onClick then
          self.onClick(self, mouseButton)
        end
      end)
      return f
    end,
    update = function(f, row)
      local id = tonumber(row.itemId)
      f.itemId, f.link, f.onClick = id, row.link, row.onClick
      local hex = id and ns.qualityHex(id, row.quality) or ns.qualityHex(nil, row.quality)
      local icon = id and ns.itemIcon(id)
      ns.setBorderColor(f.plate, hex)
      if icon then
        f.icon:SetTexture(icon)
        f.icon:SetVertexColor(1, 1, 1)
        f.letter:SetText("")
      else
        f.icon:SetTexture(WHITE)
        f.icon:SetVertexColor(rgb(row.tint or "hover"))
        f.letter:SetText(id and "?" or initial(row.name))
      end
      local name = row.name or (id and ("Item " .. id)) or "Unknown item"
      f.name:SetText(name)
      f.name:SetTextColor(rgb(hex))
      f.detail:SetText(row.detail or "")
      f.right:SetText(row.right or "")
      f.check:SetShown(row.checked and true or false)
      f.warning:SetShown(row.warning and true or false)
    end,
  }

  -- Whether the current click should link an item into chat.
  function ns.isLinkClick()
    if type(IsModifiedClick) == "function" and try(IsModifiedClick, "CHATLINK") then return true end
    return type(IsShiftKeyDown) == "function" and try(IsShiftKeyDown) and true or false
  end
end

---------------------------------------------------------------------------
-- Note editor: one shared pop-up under the row that opened it
---------------------------------------------------------------------------
do
  local NOTE_LETTERS = 200
  local editor

  local function close()
    if editor then
      editor.onSave = nil
      editor:Hide()
    end
  end
  ns.closeNoteEditor = close

  local function save(text)
    local onSave = editor.onSave
    close()
    if onSave then onSave(text) end
  end

  local function build()
    editor = ns.makePanel(UIParent, "header", "accent")
    editor:SetSize(360, 96)
    editor:SetFrameStrata("DIALOG")
    editor:SetFrameLevel(50)
    editor.title = ns.makeText(editor, "label", "accentBright")
    editor.title:SetPoint("TOPLEFT", editor, "TOPLEFT", 10, -10)
    editor.input = ns.makeInput(editor, 340, 24)
    editor.input:SetPoint("TOPLEFT", editor, "TOPLEFT", 10, -28)
    editor.input:SetMaxLetters(NOTE_LETTERS)
    editor.input:SetScript("OnEnterPressed", function(self) save(self:GetText()) end)
    editor.input:SetScript("OnEscapePressed", function() close() end)
    editor.saveButton = ns.makeButton(editor, "Save", "primary", 64, 24)
    editor.saveButton:SetPoint("BOTTOMRIGHT", editor, "BOTTOMRIGHT", -10, 10)
    editor.saveButton:SetScript("OnClick", function() save(editor.input:GetText()) end)
    editor.cancelButton = ns.makeButton(editor, "Cancel", "ghost", 64, 24)
    editor.cancelButton:SetPoint("RIGHT", editor.saveButton, "LEFT", -6, 0)
    editor.cancelButton:SetScript("OnClick", close)
    editor.clearButton = ns.makeButton(editor, "Clear note", "danger", 84, 24)
    editor.clearButton:SetPoint("BOTTOMLEFT", editor, "BOTTOMLEFT", 10, 10)
    editor.clearButton:SetScript("OnClick", function() save("") end)
    editor:Hide()
  end

  -- Opens the editor under `anchor` with `text`; onSave(text) on Save,
  -- Enter or "Clear note" (an empty text).
  function ns.openNoteEditor(anchor, title, text, onSave)
    if not editor then build() end
    editor.title:SetText(title or "Note")
    editor.input:SetText(text or "")
    editor.onSave = onSave
    editor:ClearAllPoints()
    editor:SetPoint("TOPRIGHT", anchor, "BOTTOMRIGHT", 0, -2)
    editor:Show()
    editor.input:SetFocus()
    return editor
  end

  function ns.noteEditor()
    return editor
  end
end

---------------------------------------------------------------------------
-- Toasts
---------------------------------------------------------------------------
do
  local MAX_TOASTS, WIDTH, GAP = 3, 300, 8
  local STAY, STAY_ERROR, AFTER_LEAVE = 3.5, 6, 1.5
  local TONE_COLORS = { ok = "success", error = "danger", info = "ice" }
  local shown, spare = {}, {}

  local function arrange()
    local host = ns.mainFrame
    for i = #shown, 1, -1 do
      local toast = shown[i]
      local fromBottom = #shown - i
      toast:ClearAllPoints()
      toast:SetPoint("BOTTOMRIGHT", host, "BOTTOMRIGHT", -12,
        ns.WINDOW.statusBar + 12 + fromBottom * (toast:GetHeight() + GAP))
    end
  end

  local function closeToast(toast)
    for i, t in ipairs(shown) do
      if t == toast then
        table.remove(shown, i)
        break
      end
    end
    if toast.timer then try(toast.timer.Cancel, toast.timer) end
    toast.timer = nil
    toast:Hide()
    spare[#spare + 1] = toast
    arrange()
  end
  ns.closeToast = closeToast

  local function schedule(toast, seconds)
    if toast.timer then try(toast.timer.Cancel, toast.timer) end
    toast.timer = nil
    if type(C_Timer) == "table" and type(C_Timer.NewTimer) == "function" then
      toast.timer = C_Timer.NewTimer(seconds, function() closeToast(toast) end)
    end
  end

  local function make()
    local toast = table.remove(spare)
    if toast then return toast end
    toast = CreateFrame("Button", nil, ns.mainFrame)
    toast:SetSize(WIDTH, 44)
    toast:SetFrameStrata("DIALOG")
    toast.fill = ns.makeFill(toast, "header")
    toast.fill:SetAllPoints(toast)
    ns.makeBorder(toast, "border")
    toast.bar = ns.makeFill(toast, "ice", "ARTWORK")
    toast.bar:SetWidth(3)
    toast.bar:SetPoint("TOPLEFT", toast, "TOPLEFT", 0, 0)
    toast.bar:SetPoint("BOTTOMLEFT", toast, "BOTTOMLEFT", 0, 0)
    toast.text = ns.makeText(toast, "small", "text")
    toast.text:SetPoint("LEFT", toast, "LEFT", 14, 0)
    toast.text:SetWidth(WIDTH - 24)
    toast.text:SetWordWrap(true)
    -- Hovering pauses the countdown; leaving closes it 1.5 seconds later.
    toast:SetScript("OnEnter", function(self)
      if self.timer then try(self.timer.Cancel, self.timer) end
      self.timer = nil
    end)
    toast:SetScript("OnLeave", function(self) schedule(self, AFTER_LEAVE) end)
    toast:SetScript("OnClick", function(self) closeToast(self) end)
    return toast
  end

  -- Shows a toast in the open window (tone "ok", "error" or "info").
  function ns.toast(message, tone)
    if not ns.mainFrame then return nil end
    if #shown >= MAX_TOASTS then closeToast(shown[1]) end
    local toast = make()
    toast.tone = TONE_COLORS[tone] and tone or "info"
    toast.bar:SetColorTexture(rgb(TONE_COLORS[toast.tone]))
    toast.text:SetText(tostring(message))
    shown[#shown + 1] = toast
    arrange()
    ns.fadeIn(toast, 0, 0.2)
    schedule(toast, toast.tone == "error" and STAY_ERROR or STAY)
    return toast
  end

  function ns.toasts()
    return shown
  end

  -- A toast while the window is shown, else a chat line.
  function ns.notify(message, tone)
    local frame = ns.mainFrame
    if frame and frame:IsShown() then
      ns.toast(message, tone)
    else
      ns.say(message)
    end
  end
end
