-- Wishlist page: "My wishlist" (the guild website's list with the local
-- edits laid over it, grouped by raid and boss, with priority, note and
-- remove) and "Browse loot" (the catalog's instances, bosses and drops), a
-- search over every drop, an add box for links and item ids, and the line
-- that says whether edits wait for the companion.
local _, ns = ...

local format, tostring, tonumber, sort = string.format, tostring, tonumber, table.sort
local number = ns.number

local SEARCH_LIMIT = 80
local OTHER_ITEMS = "Other items"

local Wishlist = {}
ns.Wishlist = Wishlist

local function view()
  local s = ns.getDb().settings
  if type(s.wishlistView) ~= "table" then s.wishlistView = {} end
  local v = s.wishlistView
  if v.tab ~= "browse" then v.tab = "mine" end
  return v
end

-- After an edit: say what changed and what to do next, and redraw.
local function say(what, tone)
  ns.notify(ns.wishChangeText(what), tone or "ok")
  ns.refreshActivePage()
end

-- The state line under the title.
function Wishlist.stateLine()
  local pending = ns.pendingWishCount()
  if pending > 0 then
    return format("%d %s waiting - /reload, then sync the Companion.", pending, pending == 1 and "change" or "changes")
  end
  local me = ns.charKey(ns.playerName())
  local snapshot = me and ns.wishlistSnapshots()[me]
  local at = number(ns.getDb().dataFileAt, 0)
  if not snapshot or at <= 0 then return "Not synced yet - run the Companion app, then /reload." end
  return "In sync with the guild website · synced " .. ns.ago(at)
end

---------------------------------------------------------------------------
-- Editing
---------------------------------------------------------------------------

local function entryFor(itemId)
  for _, entry in ipairs(ns.wishlistEntries()) do
    if entry.itemId == itemId then return entry end
  end
end

function Wishlist.add(itemId, name)
  local id = tonumber(itemId)
  if not id then return false end
  local known = ns.catalogIndex()[id]
  name = name or (known and known.name) or ns.itemInfo(id) or ("Item " .. id)
  local existing = entryFor(id)
  ns.saveWish(id, name, existing and existing.priority or 1, existing and existing.note)
  say(format("Added %s at P%d.", name, existing and existing.priority or 1))
  return true
end

function Wishlist.setPriority(entry, priority)
  priority = ns.clampPriority(priority)
  ns.saveWish(entry.itemId, entry.name, priority, entry.note)
  say(format("%s set to P%d.", entry.name, priority))
end

function Wishlist.setNote(entry, note)
  -- The priority may have changed while the editor was open: keep the
  -- current one.
  local priority = entry.priority
  for _, current in ipairs(ns.wishlistEntries()) do
    if current.itemId == entry.itemId then priority = current.priority end
  end
  ns.saveWish(entry.itemId, entry.name, priority, note)
  say(format("Note saved for %s.", entry.name))
end

function Wishlist.remove(entry)
  ns.removeWish(entry.itemId, entry.name)
  say(format("Removed %s.", entry.name))
end

-- A click in the browser: adds the drop at P1, or removes the wish.
function Wishlist.toggle(itemId, name)
  local entry = entryFor(itemId)
  if entry then return Wishlist.remove(entry) end
  ns.saveWish(itemId, name, 1)
  say(format("Added %s at P1.", name))
end

-- What the add box holds: an item link, or an item id.
function Wishlist.addFromText(text)
  text = ns.trim(text)
  if not text then return false end
  local id = ns.itemIdFromLink(text)
  if id then return Wishlist.add(id, ns.itemNameFromLink(text)) end
  return Wishlist.add(text:match("^%d+$"))
end

---------------------------------------------------------------------------
-- Rows
---------------------------------------------------------------------------

-- My wishlist: grouped by raid in catalog order ("Other items" last), then boss.
function Wishlist.mineRows()
  local entries = ns.wishlistEntries()
  if #entries == 0 then
    return { { kind = "empty", title = "Your wishlist is empty",
      hint = "Browse the loot and click an item to add it, or shift-click an item link into the add box." } }
  end
  local groups, order = {}, {}
  for _, entry in ipairs(entries) do
    local raid = entry.raid or OTHER_ITEMS
    if not groups[raid] then
      groups[raid] = { name = raid, order = raid == OTHER_ITEMS and math.huge or number(entry.raidOrder, 1e9),
        entries = {} }
      order[#order + 1] = groups[raid]
    end
    local list = groups[raid].entries
    list[#list + 1] = entry
  end
  sort(order, function(a, b)
    if a.order ~= b.order then return a.order < b.order end
    return a.name < b.name
  end)
  local rows = {}
  for _, group in ipairs(order) do
    rows[#rows + 1] = { kind = "section", text = group.name, meta = tostring(#group.entries), name = true }
    sort(group.entries, function(a, b)
      local ba, bb = number(a.bossOrder, 1e9), number(b.bossOrder, 1e9)
      if ba ~= bb then return ba < bb end
      if a.priority ~= b.priority then return a.priority < b.priority end
      return tostring(a.name) < tostring(b.name)
    end)
    local boss
    for _, entry in ipairs(group.entries) do
      if entry.boss ~= boss then
        boss = entry.boss
        if boss then rows[#rows + 1] = { kind = "subheader", text = tostring(boss) } end
      end
      rows[#rows + 1] = { kind = "wish", entry = entry }
    end
  end
  return rows
end

-- Instances with raids first, then dungeons by level.
function Wishlist.instances()
  local list = {}
  for i, raid in ipairs(ns.catalogRaids()) do list[#list + 1] = { raid = raid, position = i } end
  local function isRaid(raid) return number(raid.size, 0) > 5 end
  sort(list, function(a, b)
    local ra, rb = isRaid(a.raid), isRaid(b.raid)
    if ra ~= rb then return ra end
    if not ra and number(a.raid.minLevel, 0) ~= number(b.raid.minLevel, 0) then
      return number(a.raid.minLevel, 0) < number(b.raid.minLevel, 0)
    end
    return a.position < b.position
  end)
  local instances = {}
  for i, entry in ipairs(list) do instances[i] = entry.raid end
  return instances
end

local function dropRow(item, wishes)
  local id = tonumber(item.itemId)
  local wish = id and wishes[id]
  return { kind = "item", itemId = id, name = item.itemName, quality = item.quality,
    detail = item.slot and tostring(item.slot) or nil, right = wish and ("P" .. wish.priority) or "+ Add",
    checked = wish ~= nil, onClick = id and function() Wishlist.toggle(id, item.itemName or ("Item " .. id)) end }
end

local function wishesById()
  local wishes = {}
  for _, entry in ipairs(ns.wishlistEntries()) do
    if entry.itemId then wishes[entry.itemId] = entry end
  end
  return wishes
end

-- Browse loot: the chosen instance's bosses and their drops.
function Wishlist.browseRows(instance)
  if not instance then
    return { { kind = "empty", title = "No loot catalog yet",
      hint = "The catalog arrives with the next Companion sync (then /reload)." } }
  end
  local rows, wishes = {}, wishesById()
  for _, boss in ipairs(type(instance.bosses) == "table" and instance.bosses or {}) do
    if type(boss) == "table" then
      local items = type(boss.items) == "table" and boss.items or {}
      rows[#rows + 1] = { kind = "section", text = tostring(boss.name or "Boss"), meta = tostring(#items), name = true }
      for _, item in ipairs(items) do
        if type(item) == "table" then rows[#rows + 1] = dropRow(item, wishes) end
      end
    end
  end
  return rows
end

-- At most 80 drops whose name contains the text, case-insensitively.
function Wishlist.searchRows(text)
  local wanted, rows, wishes, seen = text:lower(), {}, wishesById(), {}
  for _, instance in ipairs(ns.catalogRaids()) do
    for _, boss in ipairs(type(instance.bosses) == "table" and instance.bosses or {}) do
      for _, item in ipairs(type(boss) == "table" and type(boss.items) == "table" and boss.items or {}) do
        if #rows >= SEARCH_LIMIT then return rows end
        local name = type(item) == "table" and type(item.itemName) == "string" and item.itemName
        local id = name and tonumber(item.itemId)
        if name and name:lower():find(wanted, 1, true) and not (id and seen[id]) then
          if id then seen[id] = true end
          local row = dropRow(item, wishes)
          row.detail = format("%s · %s", tostring(boss.name or "?"), tostring(instance.name or "?"))
          rows[#rows + 1] = row
        end
      end
    end
  end
  if #rows == 0 then rows[1] = { kind = "text", text = "No drop matches that search.", color = "muted" } end
  return rows
end

---------------------------------------------------------------------------
-- The wish row: the item row with priority, arrows, note and remove
---------------------------------------------------------------------------
do
  local item = ns.ROW_KINDS.item

  local function small(parent, label, tone, width)
    return ns.makeButton(parent, label, tone or "ghost", width or 22, 22)
  end

  ns.ROW_KINDS.wish = {
    height = 40, striped = true,
    create = function(parent, width)
      local f = item.create(parent, width)
      f.remove = small(f, "x", "danger")
      f.remove:SetPoint("RIGHT", f, "RIGHT", -8, 0)
      f.noteButton = small(f, "Note", "ghost", 44)
      f.noteButton:SetPoint("RIGHT", f.remove, "LEFT", -4, 0)
      f.down = small(f, "v")
      f.down:SetPoint("RIGHT", f.noteButton, "LEFT", -4, 0)
      f.up = small(f, "^")
      f.up:SetPoint("RIGHT", f.down, "LEFT", -2, 0)
      f.priority = ns.makeText(f, "title", "accent")
      f.priority:SetPoint("RIGHT", f.up, "LEFT", -8, 0)
      f.up:SetScript("OnClick", function(self)
        local e = self:GetParent().entry
        if e.priority > 1 then Wishlist.setPriority(e, e.priority - 1) end
      end)
      f.down:SetScript("OnClick", function(self)
        local e = self:GetParent().entry
        if e.priority < 9 then Wishlist.setPriority(e, e.priority + 1) end
      end)
      f.noteButton:SetScript("OnClick", function(self)
        -- The row frame may show another wish after a redraw; the note
        -- belongs to the wish the editor was opened for.
        local row = self:GetParent()
        local entry = row.entry
        ns.openNoteEditor(row, "Note for " .. tostring(entry.name), entry.note or "", function(text)
          Wishlist.setNote(entry, text)
        end)
      end)
      f.remove:SetScript("OnClick", function(self) Wishlist.remove(self:GetParent().entry) end)
      return f
    end,
    update = function(f, row)
      local entry = row.entry
      f.entry = entry
      local parts = {}
      if entry.slot then parts[#parts + 1] = tostring(entry.slot) end
      if entry.note then parts[#parts + 1] = ns.plain(entry.note) end
      if entry.pending then parts[#parts + 1] = ns.colorText("warning", "waiting for sync") end
      item.update(f, { itemId = entry.itemId, name = entry.name, quality = entry.quality,
        detail = table.concat(parts, " · "), warning = entry.pending })
      f.priority:SetText("P" .. entry.priority)
      -- Entries without an item id can only be edited on the website.
      local editable = entry.itemId ~= nil
      for _, button in ipairs({ f.up, f.down, f.noteButton, f.remove }) do button:SetShown(editable) end
      f.up:SetEnabled(entry.priority > 1)
      f.down:SetEnabled(entry.priority < 9)
    end,
  }
end

---------------------------------------------------------------------------
-- The page
---------------------------------------------------------------------------

ns.builders.wishlist = function(page)
  local body = page.body
  page.tabs = CreateFrame("Frame", nil, body)
  page.tabs:SetPoint("TOPLEFT", body, "TOPLEFT", 0, 0)
  page.tabs:SetSize(260, 28)
  page.search = ns.makeInput(body, 200, 26)
  page.search:SetPoint("TOPRIGHT", body, "TOPRIGHT", 0, -1)
  page.search:SetScript("OnTextChanged", function(_, userInput)
    if not userInput then return end
    view().tab = "browse"
    ns.refreshActivePage()
  end)
  ns.setTooltip(page.search, "Search loot", "Type part of an item's name.")
  page.addBox = ns.makeInput(body, 160, 26)
  page.addBox:SetPoint("RIGHT", page.search, "LEFT", -8, 0)
  page.addBox:SetScript("OnEnterPressed", function(self)
    if Wishlist.addFromText(self:GetText()) then self:SetText("") end
    self:ClearFocus()
    ns.refreshActivePage()
  end)
  ns.setTooltip(page.addBox, "Add an item", "Shift-click an item link here, or type its item id, then Enter.")
  ns.wishlistAddBox = page.addBox
  page.chips = CreateFrame("Frame", nil, body)
  page.chips:SetPoint("TOPLEFT", body, "TOPLEFT", 0, -38)
  page.chips:SetPoint("RIGHT", body, "RIGHT", 0, 0)
  page.list = ns.createList(body)
end

ns.refreshers.wishlist = function(page)
  ns.reconcileWishlist()
  local v, width = view(), ns.pageWidth()
  page.meta:SetText(Wishlist.stateLine())
  ns.layoutTabs(page.tabs, {
    { label = "My wishlist", key = "mine", active = v.tab == "mine" },
    { label = "Browse loot", key = "browse", active = v.tab == "browse" },
  }, function(key)
    v.tab = key
    ns.refreshActivePage()
  end)
  local rows
  local chipHeight = 0
  local query = ns.trim(page.search:GetText())
  if v.tab == "browse" and query then
    rows = Wishlist.searchRows(query)
  elseif v.tab == "browse" then
    local instances, chosen = Wishlist.instances(), nil
    local chips = {}
    for _, instance in ipairs(instances) do
      if instance.name == v.raid then chosen = instance end
    end
    chosen = chosen or instances[1]
    for _, instance in ipairs(instances) do
      chips[#chips + 1] = { label = tostring(instance.shortName or instance.name or "?"), key = instance.name,
        active = instance == chosen }
    end
    chipHeight = ns.layoutChips(page.chips, chips, width, function(key)
      v.raid = key
      ns.refreshActivePage()
    end)
    rows = Wishlist.browseRows(chosen)
  else
    rows = Wishlist.mineRows()
  end
  if v.tab ~= "browse" or query then ns.layoutChips(page.chips, {}, width) end
  local top = 38 + (chipHeight > 0 and chipHeight + 8 or 0)
  page.list:ClearAllPoints()
  page.list:SetPoint("TOPLEFT", page.body, "TOPLEFT", 0, -top)
  page.list:SetPoint("BOTTOMRIGHT", page.body, "BOTTOMRIGHT", 0, 0)
  ns.renderList(page.list, rows, width)
end
