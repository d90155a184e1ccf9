-- The loot page ("council"): what it shows, as a view model of its header,
-- actions and sections, and what its buttons do. Drawing the model into
-- frames is the window kit's job; the model keeps every text and which
-- buttons each row offers to whom.
local _, ns = ...

local type, ipairs, tostring = type, ipairs, tostring
local format, lower = string.format, string.lower
local number, try = ns.number, ns.try
local Loot = ns.Loot

local LootPage = {}
ns.LootPage = LootPage

local OPEN_SECONDS = 1800
local TONIGHT = 21600

local function now()
  return number(try(time), 0)
end

-- The candidate a page row leads with: the council's first.
local function topCandidate(drop)
  return Loot.candidates(drop.itemId)[1]
end

---------------------------------------------------------------------------
-- Actions
---------------------------------------------------------------------------

function LootPage.announceTopPicks()
  local n = 0
  for _, drop in ipairs(Loot.recent(OPEN_SECONDS)) do
    local top = not drop.winner and topCandidate(drop)
    if top then
      Loot.announce(format("%s: %s (%s)", Loot.link(drop), top.name, tostring(top.reason or "")))
      n = n + 1
    end
  end
  if n == 0 then ns.notify("No open loot with council picks.", "error") end
  return n
end

function LootPage.disenchantUnwanted()
  local n = Loot.disenchantUnwanted()
  ns.notify(format("%d unwanted item(s) sent to %s.", n, tostring(Loot.rules().disenchanter)), "ok")
  return n
end

-- The "Someone else:" box: awards the drop to the typed name.
function LootPage.awardOther(dropId, typed)
  local name = ns.trim(typed)
  if not name then return false end
  return Loot.award(dropId, name)
end

---------------------------------------------------------------------------
-- The view model
---------------------------------------------------------------------------

local function header()
  if Loot.test and ns.TestRaid then return ns.TestRaid.progress() end
  local ml = Loot.masterLooter()
  if ml then return "Master looter: " .. ml end
  return "Not on master loot"
end

local function rollingText()
  if not Loot.roll then return nil end
  local best, left = Loot.bestRoll(), Loot.rollLeft()
  if best then return format("Rolling: %s %d  (%ds)", best.name, best.value, left) end
  return format("Rolling... (%ds)", left)
end

local function actions(canAward, rules)
  local list = { { id = "announce", label = "Announce top picks", run = LootPage.announceTopPicks } }
  local unwanted = #Loot.unwanted()
  if canAward and rules.disenchanter and rules.autoDisenchant and unwanted > 0 then
    list[#list + 1] = {
      id = "disenchant", label = format("Disenchant %d unwanted", unwanted), run = LootPage.disenchantUnwanted,
    }
  end
  if Loot.test then
    list[#list + 1] = { id = "next", label = "Next boss", run = ns.TestRaid.nextBoss }
    list[#list + 1] = { id = "end", label = "End test", run = function() ns.TestRaid.stop() end }
  end
  return list
end

local function candidateRows(drop, canAward, leads)
  local rows, counts, mine = {}, Loot.voteCounts(drop.dropId), Loot.myVote(drop.dropId)
  for _, c in ipairs(Loot.candidates(drop.itemId)) do
    local votes = counts[lower(c.name)]
    local row = {
      name = c.name, className = c.className, reason = c.reason, picked = c.picked == true,
      votes = votes and format("+%d", votes.count) or nil, award = canAward or nil,
    }
    if leads then row.vote = (mine and lower(mine) == lower(c.name)) and "Voted" or "+1" end
    rows[#rows + 1] = row
  end
  return rows
end

local function openRow(drop, canAward, leads, rules)
  local buttons = {}
  if canAward then
    if rules.disenchanter then buttons[#buttons + 1] = "DE" end
    if rules.banker then buttons[#buttons + 1] = "Bank" end
    if not Loot.roll then buttons[#buttons + 1] = "Roll" end
  end
  return {
    dropId = drop.dropId, item = Loot.link(drop), itemId = number(drop.itemId), itemName = drop.itemName,
    quality = drop.quality, place = drop.boss or drop.source or "?",
    age = ns.ago(drop.at), buttons = buttons, candidates = candidateRows(drop, canAward, leads),
    someoneElse = canAward and "Someone else:" or nil,
  }
end

-- Everything the page shows, in order.
function LootPage.view()
  local canAward, leads, rules = Loot.canAward(), Loot.isLeadOrAssist(), Loot.rules()
  local view = {
    header = header(), rolling = rollingText(), actions = actions(canAward, rules),
    open = { title = "Open loot", rows = {} },
    handedOut = { title = "Handed out tonight", rows = {} },
    council = { title = "Tonight's council", rows = {} },
  }
  local t = now()
  for _, drop in ipairs(Loot.recent(TONIGHT)) do
    if drop.winner then
      view.handedOut.rows[#view.handedOut.rows + 1] = {
        dropId = drop.dropId, item = Loot.link(drop), itemId = number(drop.itemId), itemName = drop.itemName,
        quality = drop.quality, winner = drop.winner, winnerClass = drop.winnerClass,
        reason = Loot.REASONS[drop.reason or ""] or "loot council", undo = canAward or nil,
      }
    elseif t - number(drop.at, 0) < OPEN_SECONDS then
      view.open.rows[#view.open.rows + 1] = openRow(drop, canAward, leads, rules)
    end
  end
  for _, item in ipairs(Loot.council().items) do
    view.council.rows[#view.council.rows + 1] = {
      itemId = number(item.itemId), itemName = item.itemName, boss = item.boss,
      candidates = Loot.candidates(item.itemId),
    }
  end
  if #view.open.rows + #view.handedOut.rows + #view.council.rows == 0 then view.empty = "No loot yet" end
  return view
end

-- The page's list as row descriptions for the window's list renderer: the
-- shared "section", "text" and "empty" kinds and the page's own "lootDrop",
-- "lootCandidate", "lootOther", "lootAwarded" and "lootCouncil".
function LootPage.rows(view)
  view = view or LootPage.view()
  local rows = {}
  local function add(row) rows[#rows + 1] = row end
  if view.rolling then add({ kind = "text", text = view.rolling, color = "E4B83C" }) end
  if view.empty then
    add({ kind = "empty", title = view.empty,
      hint = "Drops show here when the master looter opens a corpse. /zw test runs a pretend raid." })
    return rows
  end
  if #view.open.rows > 0 then
    add({ kind = "section", text = view.open.title, meta = tostring(#view.open.rows) })
    for _, drop in ipairs(view.open.rows) do
      add({ kind = "lootDrop", drop = drop })
      for _, candidate in ipairs(drop.candidates) do
        add({ kind = "lootCandidate", dropId = drop.dropId, candidate = candidate })
      end
      if drop.someoneElse then add({ kind = "lootOther", dropId = drop.dropId, label = drop.someoneElse }) end
    end
  end
  if #view.handedOut.rows > 0 then
    add({ kind = "section", text = view.handedOut.title, meta = tostring(#view.handedOut.rows) })
    for _, handed in ipairs(view.handedOut.rows) do add({ kind = "lootAwarded", award = handed }) end
  end
  if #view.council.rows > 0 then
    add({ kind = "section", text = view.council.title, meta = tostring(#view.council.rows) })
    for _, item in ipairs(view.council.rows) do add({ kind = "lootCouncil", item = item }) end
  end
  return rows
end

-- The row buttons: "DE", "Bank", "Roll", a candidate's "Award" and "+1",
-- and "Undo".
function LootPage.press(button, dropId, name)
  local rules = Loot.rules()
  if button == "DE" then return Loot.award(dropId, rules.disenchanter, "DISENCHANT") end
  if button == "Bank" then return Loot.award(dropId, rules.banker, "BANK") end
  if button == "Roll" then return Loot.startRoll(dropId) end
  if button == "Award" then return Loot.award(dropId, name) end
  if button == "+1" or button == "Voted" then return Loot.vote(dropId, name) end
  if button == "Undo" then return Loot.undo(dropId) end
  return false
end

---------------------------------------------------------------------------
-- The page's frames
---------------------------------------------------------------------------

local ROW_KINDS, UI = ns.ROW_KINDS, ns.UI
local BUTTON_HEIGHT = 20

-- Runs a row button's press and redraws the page.
local function pressed(label, dropId, name)
  LootPage.press(label, dropId, name)
  ns.refreshActivePage()
end

-- Small buttons placed right to left from the row's right edge.
local function rowButtons(f, labels)
  f.buttons = {}
  local previous
  for i, label in ipairs(labels) do
    local button = ns.makeButton(f, label, i == 1 and "default" or "ghost", 52, BUTTON_HEIGHT)
    if previous then
      button:SetPoint("RIGHT", previous, "LEFT", -4, 0)
    else
      button:SetPoint("RIGHT", f, "RIGHT", -8, 0)
    end
    button:SetScript("OnClick", function(self) pressed(self.pressLabel, f.dropId, f.pressName) end)
    f.buttons[label] = button
    previous = button
  end
end

local function className(name)
  return ns.normalizeClassName(name, name)
end

-- An item row (the kit's) with buttons at the right.
local function itemRowKind(labels, fill)
  local item = ROW_KINDS.item
  return {
    height = item.height, striped = true,
    create = function(parent, width)
      local f = item.create(parent, width)
      rowButtons(f, labels)
      return f
    end,
    update = function(f, row, width)
      local fields = fill(row)
      f.dropId = fields.dropId
      item.update(f, fields, width)
      f.right:SetText("")
      for label, button in pairs(f.buttons) do
        button.pressLabel = label
        button:SetShown(fields.buttons[label] == true)
      end
    end,
  }
end

local function asSet(list)
  local set = {}
  for _, v in ipairs(list or {}) do set[v] = true end
  return set
end

ROW_KINDS.lootDrop = itemRowKind({ "Roll", "Bank", "DE" }, function(row)
  local d = row.drop
  return { dropId = d.dropId, itemId = d.itemId, name = d.itemName, quality = d.quality,
    detail = format("%s  ·  %s", tostring(d.place), tostring(d.age)), buttons = asSet(d.buttons) }
end)

ROW_KINDS.lootAwarded = itemRowKind({ "Undo" }, function(row)
  local a = row.award
  return { dropId = a.dropId, itemId = a.itemId, name = a.itemName, quality = a.quality,
    detail = format("-> %s (%s)", ns.plain(a.winner), a.reason), buttons = { Undo = a.undo == true } }
end)

ROW_KINDS.lootCouncil = {
  height = 40, striped = true,
  create = function(parent, width) return ROW_KINDS.item.create(parent, width) end,
  update = function(f, row, width)
    local item, names = row.item, {}
    for _, c in ipairs(item.candidates) do
      names[#names + 1] = format("%s (%s)", ns.plain(c.name), ns.plain(c.reason or ""))
    end
    ROW_KINDS.item.update(f, { itemId = item.itemId, name = item.itemName,
      detail = #names > 0 and table.concat(names, ", ") or "no candidates", right = item.boss and ns.plain(item.boss) },
      width)
  end,
}

ROW_KINDS.lootCandidate = {
  height = 26,
  create = function(parent, width)
    local f = UI.rowFrame(parent, width, 26)
    f.name = ns.makeText(f, "row", "text")
    f.name:SetPoint("LEFT", f, "LEFT", 44, 0)
    f.reason = ns.makeText(f, "small", "muted")
    f.reason:SetPoint("LEFT", f, "LEFT", 170, 0)
    f.votes = ns.makeText(f, "caps", "accent")
    f.votes:SetPoint("RIGHT", f, "RIGHT", -128, 0)
    rowButtons(f, { "Award", "+1" })
    return f
  end,
  update = function(f, row)
    local c = row.candidate
    f.dropId, f.pressName = row.dropId, c.name
    f.name:SetText(ns.plain(c.name) .. (c.picked and "  *" or ""))
    f.name:SetTextColor(ns.rgb(ns.classColor(className(c.className))))
    f.reason:SetText(ns.plain(c.reason or ""))
    f.votes:SetText(c.votes or "")
    f.buttons.Award.pressLabel = "Award"
    f.buttons.Award:SetShown(c.award == true)
    f.buttons["+1"].pressLabel = c.vote or "+1"
    f.buttons["+1"]:SetLabel(c.vote or "+1")
    f.buttons["+1"]:SetShown(c.vote ~= nil)
  end,
}

-- Names typed into a drop's "Someone else:" box, by drop id. Rows are
-- reused as drops come and go, so the box shows the text typed for the drop
-- it stands for now, never what was typed for the drop before it.
local typedNames = {}

ROW_KINDS.lootOther = {
  height = 32,
  create = function(parent, width)
    local f = UI.rowFrame(parent, width, 32)
    f.label = ns.makeText(f, "small", "muted")
    f.label:SetPoint("LEFT", f, "LEFT", 44, 0)
    f.box = ns.makeInput(f, 160, 22)
    f.box:SetPoint("LEFT", f, "LEFT", 150, 0)
    f.box:SetScript("OnTextChanged", function(self, userInput)
      if userInput and f.dropId then typedNames[f.dropId] = self:GetText() end
    end)
    f.award = ns.makeButton(f, "Award", "default", 52, BUTTON_HEIGHT)
    f.award:SetPoint("LEFT", f.box, "RIGHT", 6, 0)
    local function award()
      if LootPage.awardOther(f.dropId, f.box:GetText()) then
        typedNames[f.dropId] = nil
        f.box:SetText("")
        f.box:ClearFocus()
        ns.refreshActivePage()
      end
    end
    f.award:SetScript("OnClick", award)
    f.box:SetScript("OnEnterPressed", award)
    return f
  end,
  update = function(f, row)
    if f.dropId ~= row.dropId then
      if f.dropId and f.box:GetText() ~= "" then typedNames[f.dropId] = f.box:GetText() end
      f.dropId = row.dropId
      f.box:ClearFocus()
      f.box:SetText(typedNames[row.dropId] or "")
    end
    f.label:SetText(row.label)
  end,
}

-- Shows the actions the view offers, packed from the right.
local function placeActions(page, view)
  local wanted = {}
  for _, action in ipairs(view.actions) do wanted[action.id] = action end
  local previous
  for _, entry in ipairs(page.lootActions) do
    local action = wanted[entry.id]
    entry.button:SetShown(action ~= nil)
    if action then
      entry.button:SetLabel(action.label)
      ns.fitButton(entry.button, 64, 12)
      entry.button:ClearAllPoints()
      if previous then
        entry.button:SetPoint("RIGHT", previous, "LEFT", -6, 0)
      else
        entry.button:SetPoint("RIGHT", page.actions, "RIGHT", 0, 0)
      end
      previous = entry.button
    end
  end
  page.view = view
end

ns.builders.council = function(page)
  page.list = ns.createList(page.body)
  page.list:SetAllPoints(page.body)
  page.lootActions = {}
  for _, entry in ipairs({ { "announce", "primary" }, { "disenchant", "default" }, { "next", "default" },
    { "end", "ghost" } }) do
    local id = entry[1]
    local button = ns.addAction(page, id, entry[2], function()
      for _, action in ipairs(page.view and page.view.actions or {}) do
        if action.id == id then action.run() end
      end
      ns.refreshActivePage()
    end)
    page.lootActions[#page.lootActions + 1] = { id = id, button = button }
  end
end

ns.refreshers.council = function(page)
  local view = LootPage.view()
  page.meta:SetText(view.header or "")
  placeActions(page, view)
  ns.renderList(page.list, LootPage.rows(view), ns.pageWidth())
  -- A running roll counts down once a second while the page shows.
  if Loot.roll and not page.ticking and type(C_Timer) == "table" and type(C_Timer.After) == "function" then
    page.ticking = true
    C_Timer.After(1, function()
      page.ticking = false
      if page:IsVisible() then ns.refreshLoot() end
    end)
  end
end
