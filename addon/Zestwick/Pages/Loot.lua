-- The loot page ("council"): what it shows, as a view model of its header,
-- actions and sections, and what its buttons do. Drawing the model into
-- frames is the window kit's job; the model keeps every text and which
-- buttons each row offers to whom.
local _, ns = ...

local ipairs, tostring = ipairs, tostring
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
    dropId = drop.dropId, item = Loot.link(drop), place = drop.boss or drop.source or "?",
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
        dropId = drop.dropId, item = Loot.link(drop), winner = drop.winner, winnerClass = drop.winnerClass,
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
