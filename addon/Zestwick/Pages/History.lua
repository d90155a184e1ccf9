-- Raid history page: the delivered loot history, raid by raid (the newest
-- open), optionally only the items this account's characters won, with
-- tonight's own drops on top until the history holds tonight's raid.
local _, ns = ...

local format, tostring, tonumber, date = string.format, tostring, tonumber, date
local number = ns.number

local TONIGHT_SECONDS = 16 * 3600

local History = { open = {} }
ns.History = History

-- The names of this account's characters, lower-cased.
local function myNames()
  local names = {}
  for _, profile in pairs(ns.getDb().characters) do
    if type(profile) == "table" and type(profile.name) == "string" then names[profile.name:lower()] = true end
  end
  local me = ns.playerName()
  if me then names[me:lower()] = true end
  return names
end

local function winnerText(item)
  if type(item.winner) ~= "string" then return "not handed out" end
  local className = ns.normalizeClassName(item.winnerClass, item.winnerClass)
  local text = ns.colorText(ns.classColor(className), item.winner)
  if item.reason and item.reason ~= "COUNCIL" then
    -- The reason's display name ("Free roll"); a code this addon does not
    -- know is shown as sent.
    local reasons = ns.Loot and ns.Loot.REASONS or {}
    text = text .. "  ·  " .. tostring(reasons[item.reason] or item.reason)
  end
  return text
end

local function mine(item, names)
  return type(item.winner) == "string" and names[item.winner:lower()] == true
end

local function raidAt(raid)
  return number(raid.at, 0)
end

-- Tonight's own drops: those of the last 16 hours.
local function tonightRows(rows, onlyMine, names)
  local now, drops = number(time(), 0), {}
  for _, drop in pairs(type(ns.getDb().drops) == "table" and ns.getDb().drops or {}) do
    local recent = type(drop) == "table" and now - number(drop.at, 0) <= TONIGHT_SECONDS
    if recent and (not onlyMine or mine(drop, names)) then
      drops[#drops + 1] = drop
    end
  end
  if #drops == 0 then return end
  table.sort(drops, function(a, b) return number(a.at, 0) > number(b.at, 0) end)
  rows[#rows + 1] = { kind = "section", text = "Tonight", meta = "not synced yet" }
  for _, drop in ipairs(drops) do
    rows[#rows + 1] = { kind = "item", itemId = tonumber(drop.itemId), name = drop.itemName, quality = drop.quality,
      detail = (drop.boss and (tostring(drop.boss) .. "  ·  ") or "") .. winnerText(drop) }
  end
end

-- The page's rows.
function History.rows(onlyMine)
  local item = ns.firstItem("LOOT_HISTORY")
  local raids = item and type(item.payload.raids) == "table" and item.payload.raids or {}
  local names, rows, now = myNames(), {}, number(time(), 0)
  local recent = false
  for _, raid in ipairs(raids) do
    if type(raid) == "table" and now - raidAt(raid) <= TONIGHT_SECONDS then recent = true end
  end
  if not recent then tonightRows(rows, onlyMine, names) end
  local newest
  for _, raid in ipairs(raids) do
    if type(raid) == "table" and (not newest or raidAt(raid) > raidAt(newest)) then newest = raid end
  end
  for _, raid in ipairs(raids) do
    if type(raid) == "table" then
      local key = tostring(raid.eventId or raid.title)
      local open = History.open[key]
      if open == nil then open = raid == newest end
      rows[#rows + 1] = { kind = "raidHeader", key = key, open = open, title = tostring(raid.title or "Raid"),
        meta = raidAt(raid) > 0 and date("%Y-%m-%d", raidAt(raid)) or "" }
      if open then
        for _, boss in ipairs(type(raid.bosses) == "table" and raid.bosses or {}) do
          if type(boss) == "table" then
            local killed = number(boss.killedAt)
            rows[#rows + 1] = { kind = "subheader", text = tostring(boss.name or "Boss")
              .. (killed and ("  ·  " .. date("%H:%M", killed)) or "") }
            for _, loot in ipairs(type(boss.items) == "table" and boss.items or {}) do
              if type(loot) == "table" and (not onlyMine or mine(loot, names)) then
                rows[#rows + 1] = { kind = "item", itemId = tonumber(loot.itemId), name = loot.itemName,
                  quality = loot.quality, detail = winnerText(loot) }
              end
            end
          end
        end
      end
    end
  end
  if #rows == 0 then
    rows[1] = { kind = "empty", title = "No raid history yet",
      hint = "Loot handed out in raids arrives with the next Companion sync (then /reload)." }
  end
  return rows, #raids
end

ns.ROW_KINDS.raidHeader = {
  height = 34,
  create = function(parent, width)
    local f = CreateFrame("Button", nil, parent)
    f:SetSize(width, 34)
    f.fill = ns.makeFill(f, "panelAlt")
    f.fill:SetAllPoints(f)
    f.arrow = ns.makeText(f, "title", "accent")
    f.arrow:SetPoint("LEFT", f, "LEFT", 8, 0)
    f.title = ns.makeText(f, "title", "accentBright")
    f.title:SetPoint("LEFT", f, "LEFT", 26, 0)
    f.meta = ns.makeText(f, "caps", "muted")
    f.meta:SetPoint("RIGHT", f, "RIGHT", -10, 0)
    f:SetScript("OnClick", function(self)
      History.open[self.key] = not self.open
      ns.refreshActivePage()
    end)
    return f
  end,
  update = function(f, row)
    f.key, f.open = row.key, row.open
    f.arrow:SetText(row.open and "-" or "+")
    f.title:SetText(row.title)
    f.meta:SetText(row.meta)
  end,
}

ns.builders.history = function(page)
  page.list = ns.createList(page.body)
  page.list:SetAllPoints(page.body)
  page.onlyMine = ns.addAction(page, "Only mine", "ghost", function(button)
    History.onlyMine = not History.onlyMine
    button:SetActive(History.onlyMine)
    ns.refreshActivePage()
  end)
end

ns.refreshers.history = function(page)
  local rows, raids = History.rows(History.onlyMine)
  page.onlyMine:SetActive(History.onlyMine)
  page.meta:SetText(format("%d raid(s)%s", raids, History.onlyMine and " · only mine" or ""))
  ns.renderList(page.list, rows, ns.pageWidth())
end
