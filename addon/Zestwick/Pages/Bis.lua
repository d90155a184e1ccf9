-- Best-in-slot page: the player's lists (chips switch between them), each
-- entry worn, carried, looted or missing; missing entries first.
local _, ns = ...

local format, tostring, tonumber = string.format, tostring, tonumber

local STATE_LABELS = { EQUIPPED = "EQUIPPED", BAGS = "IN BAGS", LOOTED = "LOOTED", MISSING = "MISSING" }

-- The list shown: the one chosen in settings.bisList, else the first.
local function currentList(lists)
  local chosen = ns.getDb().settings.bisList
  for _, item in ipairs(lists) do
    if chosen ~= nil and tostring(item.id) == tostring(chosen) then return item end
  end
  return lists[1]
end

local function detailOf(entry)
  local parts = {}
  for _, field in ipairs({ "slot", "boss", "raid", "note" }) do
    if entry[field] ~= nil then parts[#parts + 1] = tostring(entry[field]) end
  end
  return table.concat(parts, " · ")
end

-- The page's rows and the shown list's have/total.
function ns.bisRows()
  local lists = ns.bisLists()
  local item = currentList(lists)
  if not item then
    return { { kind = "empty", title = "No best-in-slot list yet",
      hint = "Lists made on the guild website arrive with the next Companion sync (then /reload)." } }, 0, 0
  end
  local worn, bags = ns.equippedItemIds(), ns.bagItemIds()
  local missing, collected = {}, {}
  for _, entry in ipairs(type(item.payload.entries) == "table" and item.payload.entries or {}) do
    if type(entry) == "table" then
      local state = ns.bisState(entry, worn, bags)
      local row = { kind = "item", itemId = tonumber(entry.itemId), name = entry.itemName, quality = entry.quality,
        detail = detailOf(entry), right = STATE_LABELS[state], checked = state ~= "MISSING", state = state }
      if state == "MISSING" then missing[#missing + 1] = row else collected[#collected + 1] = row end
    end
  end
  local rows = {}
  if #missing > 0 then rows[#rows + 1] = { kind = "section", text = "Missing", meta = tostring(#missing) } end
  for _, row in ipairs(missing) do rows[#rows + 1] = row end
  if #collected > 0 then rows[#rows + 1] = { kind = "section", text = "Collected", meta = tostring(#collected) } end
  for _, row in ipairs(collected) do rows[#rows + 1] = row end
  return rows, #collected, #missing + #collected, item, lists
end

ns.builders.bis = function(page)
  page.chips = CreateFrame("Frame", nil, page.body)
  page.chips:SetPoint("TOPLEFT", page.body, "TOPLEFT", 0, 0)
  page.chips:SetPoint("RIGHT", page.body, "RIGHT", 0, 0)
  page.list = ns.createList(page.body)
end

ns.refreshers.bis = function(page)
  local rows, have, total, item, lists = ns.bisRows()
  local chips = {}
  if lists and #lists > 1 then
    for _, list in ipairs(lists) do
      chips[#chips + 1] = { label = tostring(list.payload.title or list.payload.character or "List"),
        key = list.id, active = list == item }
    end
  end
  local height = ns.layoutChips(page.chips, chips, ns.pageWidth(), function(key)
    ns.getDb().settings.bisList = key
    ns.refreshActivePage()
  end)
  page.list:ClearAllPoints()
  page.list:SetPoint("TOPLEFT", page.body, "TOPLEFT", 0, height > 0 and -(height + 10) or 0)
  page.list:SetPoint("BOTTOMRIGHT", page.body, "BOTTOMRIGHT", 0, 0)
  page.meta:SetText(item and format("%d / %d collected", have, total) or "Nothing to track yet")
  ns.renderList(page.list, rows, ns.pageWidth())
end
