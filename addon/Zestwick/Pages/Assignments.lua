-- Assignments page: the raid plans officers published, the player's own
-- jobs, and each boss block's sections: maps (rendered textures from the
-- data addon, or pins while the texture has not arrived) and slot lists.
local _, ns = ...

local type, ipairs, tostring, tonumber = type, ipairs, tostring, tonumber
local format, concat, floor, max, min = string.format, table.concat, math.floor, math.max, math.min
local rgb = ns.rgb

local MAP_FOLDER = "Interface\\AddOns\\ZestwickData\\maps\\"
local MAP_ROWS = 576 / 1024          -- the 16:9 map fills the top 576 rows of the texture
local BOSS_COLUMN = 170
local NO_TEXTURE_TEXT = "The full map arrives with the next Companion sync (then /reload; "
  .. "a brand-new install needs a game restart once)."
local NO_POSITIONS_TEXT = "No positions on this map yet."

local A = {}
ns.Assignments = A

local function list(value)
  return type(value) == "table" and value or {}
end

local function view()
  local s = ns.getDb().settings
  if type(s.assignmentView) ~= "table" then s.assignmentView = {} end
  return s.assignmentView
end

-- "{Skull}" or "skull" -> the raid target icon path, else nil.
function A.markerTexture(marker)
  if type(marker) ~= "string" then return nil end
  local index = ns.MARKER_ICONS[marker:lower():gsub("[{}%s]", "")]
  return index and ("Interface\\TargetingFrame\\UI-RaidTargetingIcon_" .. index) or nil
end

-- The texture name the data file gives a map key, accepted only as "map"
-- followed by digits (anything else could name a path outside the folder).
function A.mapTexture(key)
  local maps = type(ZestwickData) == "table" and ZestwickData.maps
  local name = type(maps) == "table" and key ~= nil and maps[key]
  if type(name) == "string" and name:match("^map%d+$") then return MAP_FOLDER .. name end
end

function A.isMapSection(section)
  if section.type == "MAP" then return true end
  for _, slot in ipairs(list(section.slots)) do
    if type(slot) == "table" and type(slot.x) == "number" and type(slot.y) == "number" then return true end
  end
  return false
end

-- The section's maps that have a texture: { name, texture } each.
function A.sectionTextures(section)
  local found = {}
  for _, map in ipairs(list(section.maps)) do
    local texture = type(map) == "table" and A.mapTexture(map.key)
    if texture then found[#found + 1] = { name = map.name or map.key, texture = texture } end
  end
  return found
end

-- "<date> <hh:mm> UTC" of an event start (Unix seconds or RFC 3339 text).
function A.startText(startsAt)
  local at = tonumber(startsAt)
  if not at and type(startsAt) == "string" then
    local y, mo, d, h, mi = startsAt:match("^(%d+)-(%d+)-(%d+)T(%d+):(%d+)")
    if y then return format("%s-%s-%s %s:%s UTC", y, mo, d, h, mi) end
  end
  if not at then return nil end
  return date("!%Y-%m-%d %H:%M UTC", at)
end

-- The plan shown: the kept choice when it still exists, else the first.
function A.currentPlan(items)
  local chosen = view().plan
  for _, item in ipairs(items) do
    if chosen ~= nil and tostring(item.payload.plan.id) == tostring(chosen) then return item end
  end
  return items[1]
end

local function ownJobs(blocks, me, blockIndex)
  local jobs = {}
  for b, block in ipairs(blocks) do
    if not blockIndex or blockIndex == b then
      for _, section in ipairs(list(block.sections)) do
        for _, slot in ipairs(list(section.slots)) do
          if type(slot) == "table" and me and slot.player == me then
            jobs[#jobs + 1] = { block = block, section = section, slot = slot }
          end
        end
      end
    end
  end
  return jobs
end
A.ownJobs = ownJobs

-- The selected block index (nil: all bosses), applying a pending
-- "/zw assignments <text>" filter once.
local function selectedBlock(blocks)
  local filter = ns.assignmentFilter
  if filter then
    ns.assignmentFilter = nil
    local wanted = filter:lower()
    for _, block in ipairs(blocks) do
      if type(block.name) == "string" and block.name:lower():find(wanted, 1, true) then
        view().block = block.name
        break
      end
    end
  end
  local chosen = view().block
  for b, block in ipairs(blocks) do
    if chosen ~= nil and block.name == chosen then return b end
  end
  return nil
end

-- The block whose boss is being pulled.
function A.selectEncounter(encounterName)
  if type(encounterName) ~= "string" then return false end
  local item = A.currentPlan(ns.assignmentItems())
  local wanted = encounterName:lower()
  for _, block in ipairs(item and list(item.payload.plan.blocks) or {}) do
    local name = type(block.name) == "string" and block.name:lower()
    if name and (name:find(wanted, 1, true) or wanted:find(name, 1, true)) then
      view().block = block.name
      return true
    end
  end
  return false
end

local function jobText(job)
  local slot, parts = job.slot, {}
  if slot.target then parts[#parts + 1] = "→ " .. tostring(slot.target) end
  if slot.label then parts[#parts + 1] = tostring(slot.label) end
  if slot.note then parts[#parts + 1] = tostring(slot.note) end
  if slot.group then parts[#parts + 1] = "group " .. tostring(slot.group) end
  if A.isMapSection(job.section) then parts[#parts + 1] = "see the map" end
  return concat(parts, " · ")
end

-- Filled slots two per row, grouped by `group` (headings only for several).
local function slotRows(rows, section)
  local groups, order, total, filled = {}, {}, 0, 0
  for _, slot in ipairs(list(section.slots)) do
    if type(slot) == "table" then
      total = total + 1
      if slot.player then
        filled = filled + 1
        local key = slot.group ~= nil and tostring(slot.group) or ""
        if not groups[key] then
          groups[key] = {}
          order[#order + 1] = key
        end
        local g = groups[key]
        g[#g + 1] = slot
      end
    end
  end
  if filled == 0 then
    rows[#rows + 1] = { kind = "text", text = "Nobody assigned yet.", color = "muted" }
    return filled, total
  end
  for _, key in ipairs(order) do
    if #order > 1 and key ~= "" then rows[#rows + 1] = { kind = "subheader", text = "Group " .. key } end
    local slots = groups[key]
    for i = 1, #slots, 2 do rows[#rows + 1] = { kind = "slotPair", left = slots[i], right = slots[i + 1] } end
  end
  return filled, total
end

local function mapRows(rows, section, me)
  local textures = A.sectionTextures(section)
  if #textures > 0 then
    rows[#rows + 1] = { kind = "mapPicture", section = section, textures = textures }
    return
  end
  if #list(section.maps) > 0 then rows[#rows + 1] = { kind = "text", text = NO_TEXTURE_TEXT, color = "warning" } end
  local pins = {}
  for _, slot in ipairs(list(section.slots)) do
    if type(slot) == "table" and type(slot.x) == "number" and type(slot.y) == "number" then pins[#pins + 1] = slot end
  end
  if #pins > 0 then
    rows[#rows + 1] = { kind = "pins", pins = pins, me = me }
  else
    rows[#rows + 1] = { kind = "text", text = NO_POSITIONS_TEXT, color = "muted" }
  end
end

-- Every row of the page for the current plan and block.
function A.rows()
  local items = ns.assignmentItems()
  local item = A.currentPlan(items)
  if not item then
    return { { kind = "empty", title = "No raid assignments yet",
      hint = "When officers publish a raid plan on the guild website, sync the Companion app, then /reload." } }
  end
  local plan, me = item.payload.plan, ns.playerName()
  local blocks = {}
  for _, block in ipairs(list(plan.blocks)) do
    if type(block) == "table" then blocks[#blocks + 1] = block end
  end
  local blockIndex = selectedBlock(blocks)
  local rows = {}
  local jobs = ownJobs(blocks, me, blockIndex)
  rows[#rows + 1] = { kind = "section", text = "Your jobs", meta = #jobs > 0 and tostring(#jobs) or "none" }
  if #jobs == 0 then
    rows[#rows + 1] = { kind = "text", text = "Nothing assigned to you here.", color = "muted" }
  end
  for _, job in ipairs(jobs) do
    rows[#rows + 1] = { kind = "job", title = format("%s · %s", tostring(job.block.name or "?"),
      tostring(job.section.title or "?")), detail = jobText(job), marker = A.markerTexture(job.slot.marker) }
  end
  for b, block in ipairs(blocks) do
    if not blockIndex or blockIndex == b then
      rows[#rows + 1] = { kind = "section", text = tostring(block.name or "Boss"), gap = 4, name = true }
      for _, section in ipairs(list(block.sections)) do
        if type(section) == "table" then
          local heading = { kind = "subheader", text = tostring(section.title or "Section") }
          rows[#rows + 1] = heading
          if A.isMapSection(section) then
            mapRows(rows, section, me)
          else
            local filled, total = slotRows(rows, section)
            if filled < total then heading.text = format("%s  ·  %d/%d filled", heading.text, filled, total) end
          end
        end
      end
    end
  end
  return rows, item, blocks, blockIndex
end

---------------------------------------------------------------------------
-- Row kinds of this page
---------------------------------------------------------------------------
do
  local ROW_KINDS, rowFrame = ns.ROW_KINDS, ns.UI.rowFrame

  ROW_KINDS.job = {
    height = 44, striped = true,
    create = function(parent, width)
      local f = rowFrame(parent, width, 44)
      f.stripe = ns.makeFill(f, "panel")
      f.stripe:SetAllPoints(f)
      f.accent = ns.makeFill(f, "accent", "ARTWORK")
      f.accent:SetWidth(2)
      f.accent:SetPoint("TOPLEFT", f, "TOPLEFT", 0, 0)
      f.accent:SetPoint("BOTTOMLEFT", f, "BOTTOMLEFT", 0, 0)
      f.marker = f:CreateTexture(nil, "ARTWORK")
      f.marker:SetSize(18, 18)
      f.marker:SetPoint("LEFT", f, "LEFT", 10, 0)
      f.title = ns.makeText(f, "row", "accentBright")
      f.title:SetPoint("TOPLEFT", f, "TOPLEFT", 36, -6)
      f.detail = ns.makeText(f, "small", "muted")
      f.detail:SetPoint("BOTTOMLEFT", f, "BOTTOMLEFT", 36, 6)
      return f
    end,
    update = function(f, row)
      f.title:SetText(row.title)
      f.detail:SetText(row.detail or "")
      f.marker:SetTexture(row.marker)
      f.marker:SetShown(row.marker ~= nil)
    end,
  }

  local function slotCell(f, side)
    local cell = {}
    cell.dot = ns.makeFill(f, "muted", "ARTWORK")
    cell.dot:SetSize(8, 8)
    cell.marker = f:CreateTexture(nil, "ARTWORK")
    cell.marker:SetSize(14, 14)
    cell.name = ns.makeText(f, "row", "text")
    cell.detail = ns.makeText(f, "small", "muted")
    cell.side = side
    return cell
  end

  local function fillCell(f, cell, slot, x, me)
    local shown = slot ~= nil
    cell.dot:SetShown(shown)
    cell.name:SetShown(shown)
    cell.detail:SetShown(shown)
    cell.marker:SetShown(shown and A.markerTexture(slot.marker) ~= nil)
    if not shown then return end
    cell.dot:ClearAllPoints()
    cell.dot:SetPoint("LEFT", f, "LEFT", x + 6, 0)
    cell.dot:SetColorTexture(rgb(ns.classColor(ns.normalizeClassName(slot.class, slot.class))))
    cell.marker:ClearAllPoints()
    cell.marker:SetPoint("LEFT", f, "LEFT", x + 20, 0)
    cell.marker:SetTexture(A.markerTexture(slot.marker))
    cell.name:ClearAllPoints()
    cell.name:SetPoint("LEFT", f, "LEFT", x + 38, 0)
    cell.name:SetText(tostring(slot.player))
    cell.name:SetTextColor(rgb(slot.player == me and "accent" or "text"))
    local parts = {}
    for _, field in ipairs({ "label", "target", "note" }) do
      if slot[field] then parts[#parts + 1] = tostring(slot[field]) end
    end
    cell.detail:ClearAllPoints()
    cell.detail:SetPoint("LEFT", cell.name, "RIGHT", 8, 0)
    cell.detail:SetText(concat(parts, " · "))
  end

  ROW_KINDS.slotPair = {
    height = 26, striped = true,
    create = function(parent, width)
      local f = rowFrame(parent, width, 26)
      f.stripe = ns.makeFill(f, "panel")
      f.stripe:SetAllPoints(f)
      f.cells = { slotCell(f, 1), slotCell(f, 2) }
      return f
    end,
    update = function(f, row, width)
      local me = ns.playerName()
      fillCell(f, f.cells[1], row.left, 0, me)
      fillCell(f, f.cells[2], row.right, floor(width / 2), me)
    end,
  }

  -- Pins on a 16:9 canvas with a 10 x 10 grid; x and y are percentages.
  ROW_KINDS.pins = {
    height = 200,
    create = function(parent, width)
      local f = rowFrame(parent, width, 200)
      f.canvas = ns.makePanel(f, "dark", "border")
      f.grid, f.pins = {}, {}
      for i = 1, 18 do
        f.grid[i] = ns.makeFill(f.canvas, "border", "BORDER", 0.5)
      end
      return f
    end,
    update = function(f, row, width)
      local w = min(width - 12, 720)
      local h = floor(w * 9 / 16)
      f.canvas:ClearAllPoints()
      f.canvas:SetPoint("TOPLEFT", f, "TOPLEFT", 6, -4)
      f.canvas:SetSize(w, h)
      for i = 1, 9 do
        local v, hz = f.grid[i], f.grid[9 + i]
        v:ClearAllPoints()
        v:SetSize(1, h)
        v:SetPoint("TOPLEFT", f.canvas, "TOPLEFT", floor(w * i / 10), 0)
        hz:ClearAllPoints()
        hz:SetSize(w, 1)
        hz:SetPoint("TOPLEFT", f.canvas, "TOPLEFT", 0, -floor(h * i / 10))
      end
      for _, pin in ipairs(f.pins) do pin:Hide() end
      for i, slot in ipairs(row.pins) do
        local pin = f.pins[i]
        if not pin then
          pin = CreateFrame("Frame", nil, f.canvas)
          pin.dot = ns.makeFill(pin, "muted", "ARTWORK")
          pin.dot:SetAllPoints(pin)
          pin.ring = pin:CreateTexture(nil, "OVERLAY")
          pin.ring:SetTexture(ns.MEDIA .. "Ring.tga")
          pin.ring:SetPoint("CENTER", pin, "CENTER", 0, 0)
          pin.ring:SetSize(18, 18)
          pin.icon = pin:CreateTexture(nil, "OVERLAY")
          pin.icon:SetAllPoints(pin)
          pin.label = ns.makeText(pin, "small", "text")
          pin.label:SetPoint("LEFT", pin, "RIGHT", 3, 0)
          f.pins[i] = pin
        end
        local x = max(0, min(100, slot.x)) / 100 * w
        local y = max(0, min(100, slot.y)) / 100 * h
        local marker, own = A.markerTexture(slot.marker), slot.player ~= nil and slot.player == row.me
        local size = marker and 16 or (own and 12 or 8)
        pin:SetSize(size, size)
        pin:ClearAllPoints()
        pin:SetPoint("CENTER", f.canvas, "TOPLEFT", x, -y)
        pin.kind = marker and "marker" or (slot.player and "player" or "label")
        pin.icon:SetTexture(marker)
        pin.icon:SetShown(marker ~= nil)
        pin.dot:SetShown(pin.kind == "player")
        pin.dot:SetColorTexture(rgb(ns.classColor(ns.normalizeClassName(slot.class, slot.class))))
        pin.ring:SetShown(own)
        pin.label:SetText(slot.player or slot.label or "")
        pin:Show()
      end
      return h + 12
    end,
  }

  -- The rendered map with one step button per texture; a click on the
  -- picture opens the large view.
  ROW_KINDS.mapPicture = {
    height = 240,
    create = function(parent, width)
      local f = rowFrame(parent, width, 240)
      f.picture = CreateFrame("Button", nil, f)
      f.picture:SetPoint("TOPLEFT", f, "TOPLEFT", 6, -4)
      f.texture = f.picture:CreateTexture(nil, "ARTWORK")
      f.texture:SetAllPoints(f.picture)
      f.texture:SetTexCoord(0, 1, 0, MAP_ROWS)
      ns.makeBorder(f.picture, "border")
      f.steps = {}
      f.picture:SetScript("OnClick", function() A.openLargeMap(f.current, f.currentName) end)
      return f
    end,
    update = function(f, row, width)
      local w = min(width - 12, 720)
      local h = floor(w * 9 / 16)
      f.picture:SetSize(w, h)
      local section = row.section
      f.choice = f.choice or {}
      local index = min(f.choice[section] or 1, #row.textures)
      local chosen = row.textures[index]
      f.current, f.currentName = chosen.texture, chosen.name
      f.texture:SetTexture(chosen.texture)
      for _, step in ipairs(f.steps) do step:Hide() end
      if #row.textures > 1 then
        for i, map in ipairs(row.textures) do
          local step = f.steps[i]
          if not step then
            step = ns.makeButton(f, "", "ghost", 40, 22)
            f.steps[i] = step
          end
          step:SetLabel(tostring(map.name or i))
          ns.fitButton(step, 40, 8)
          step:SetActive(i == index)
          step:ClearAllPoints()
          if i == 1 then
            step:SetPoint("TOPLEFT", f.picture, "BOTTOMLEFT", 0, -6)
          else
            step:SetPoint("TOPLEFT", f.steps[i - 1], "TOPRIGHT", 6, 0)
          end
          step:SetScript("OnClick", function()
            f.choice[section] = i
            ns.refreshActivePage()
          end)
          step:Show()
        end
        return h + 40
      end
      return h + 10
    end,
  }
end

-- The large map view: a movable frame that Esc closes.
function A.openLargeMap(texture, name)
  local viewFrame = A.largeView
  if not viewFrame then
    viewFrame = CreateFrame("Frame", "ZestwickMapView", UIParent)
    viewFrame:SetSize(1024, 576 + 30)
    viewFrame:SetPoint("CENTER", UIParent, "CENTER", 0, 0)
    viewFrame:SetFrameStrata("FULLSCREEN_DIALOG")
    viewFrame:SetMovable(true)
    viewFrame:EnableMouse(true)
    viewFrame:RegisterForDrag("LeftButton")
    viewFrame:SetScript("OnDragStart", function(self) self:StartMoving() end)
    viewFrame:SetScript("OnDragStop", function(self) self:StopMovingOrSizing() end)
    viewFrame.fill = ns.makeFill(viewFrame, "window")
    viewFrame.fill:SetAllPoints(viewFrame)
    ns.makeBorder(viewFrame, "accent")
    viewFrame.title = ns.makeText(viewFrame, "title", "accentBright")
    viewFrame.title:SetPoint("TOPLEFT", viewFrame, "TOPLEFT", 10, -8)
    viewFrame.texture = viewFrame:CreateTexture(nil, "ARTWORK")
    viewFrame.texture:SetPoint("BOTTOMLEFT", viewFrame, "BOTTOMLEFT", 0, 0)
    viewFrame.texture:SetSize(1024, 576)
    viewFrame.texture:SetTexCoord(0, 1, 0, MAP_ROWS)
    local close = ns.makeIconButton(viewFrame, "Interface\\Buttons\\UI-StopButton", 16, "Close",
      "Esc also closes the map.", function() viewFrame:Hide() end)
    close:SetPoint("TOPRIGHT", viewFrame, "TOPRIGHT", -8, -7)
    if type(UISpecialFrames) == "table" then UISpecialFrames[#UISpecialFrames + 1] = "ZestwickMapView" end
    A.largeView = viewFrame
  end
  viewFrame.texture:SetTexture(texture)
  viewFrame.title:SetText(tostring(name or "Map"))
  viewFrame:Show()
  return viewFrame
end

---------------------------------------------------------------------------
-- The page
---------------------------------------------------------------------------

local function bossEntries(blocks, me, chosen)
  local entries = { { label = "All bosses", active = chosen == nil } }
  for b, block in ipairs(blocks) do
    local jobs = #ownJobs(blocks, me, b)
    entries[#entries + 1] = { label = tostring(block.name or ("Boss " .. b)) .. (jobs > 0 and ("  " .. jobs) or ""),
      key = block.name, active = chosen == b }
  end
  return entries
end

local function layoutBosses(page, blocks, chosen)
  local column = page.bosses
  column.buttons = column.buttons or {}
  for _, button in ipairs(column.buttons) do button:Hide() end
  if #blocks <= 1 then
    column:Hide()
    return 0
  end
  column:Show()
  for i, entry in ipairs(bossEntries(blocks, ns.playerName(), chosen)) do
    local button = column.buttons[i]
    if not button then
      button = ns.makeButton(column, "", nil, BOSS_COLUMN, 26, true)
      column.buttons[i] = button
    end
    button:SetLabel(entry.label)
    button:SetActive(entry.active)
    button:ClearAllPoints()
    button:SetPoint("TOPLEFT", column, "TOPLEFT", 0, -(i - 1) * 28)
    button:SetScript("OnClick", function()
      view().block = entry.key
      ns.refreshActivePage()
    end)
    button:Show()
  end
  return BOSS_COLUMN + 10
end

ns.builders.assignments = function(page)
  page.chips = CreateFrame("Frame", nil, page.body)
  page.chips:SetPoint("TOPLEFT", page.body, "TOPLEFT", 0, 0)
  page.chips:SetPoint("RIGHT", page.body, "RIGHT", 0, 0)
  page.bosses = CreateFrame("Frame", nil, page.body)
  page.bosses:SetWidth(BOSS_COLUMN)
  page.list = ns.createList(page.body)
  ns.addAction(page, "Mark all seen", "default", function()
    ns.ackAssignments()
    ns.notify("Assignments marked as seen.", "ok")
  end)
  -- While the page is open, a boss pull shows that boss's block.
  page:RegisterEvent("ENCOUNTER_START")
  page:SetScript("OnEvent", function(self, _, _, encounterName)
    if self:IsVisible() and A.selectEncounter(encounterName) then ns.refreshActivePage() end
  end)
end

ns.refreshers.assignments = function(page)
  local items = ns.assignmentItems()
  local rows, item, blocks, blockIndex = A.rows()
  local width = ns.pageWidth()
  local chips = {}
  if #items > 1 then
    for _, it in ipairs(items) do
      local event = type(it.payload.event) == "table" and it.payload.event or {}
      chips[#chips + 1] = { label = tostring(event.title or "Raid"), key = it.payload.plan.id, active = it == item }
    end
  end
  local chipHeight = ns.layoutChips(page.chips, chips, width, function(key)
    view().plan, view().block = key, nil
    ns.refreshActivePage()
  end)
  local top = chipHeight > 0 and chipHeight + 10 or 0
  page.bosses:ClearAllPoints()
  page.bosses:SetPoint("TOPLEFT", page.body, "TOPLEFT", 0, -top)
  page.bosses:SetPoint("BOTTOMLEFT", page.body, "BOTTOMLEFT", 0, 0)
  local left = layoutBosses(page, blocks or {}, blockIndex)
  page.list:ClearAllPoints()
  page.list:SetPoint("TOPLEFT", page.body, "TOPLEFT", left, -top)
  page.list:SetPoint("BOTTOMRIGHT", page.body, "BOTTOMRIGHT", 0, 0)
  if item then
    local event = type(item.payload.event) == "table" and item.payload.event or {}
    local start = A.startText(event.startsAt)
    page.meta:SetText(tostring(event.title or "Raid") .. (start and ("  ·  " .. start) or ""))
  else
    page.meta:SetText("Nothing planned yet")
  end
  ns.renderList(page.list, rows, width - left)
end
