-- TestRaid: a pretend raid through one catalog instance, so an officer can
-- try the loot page alone. The player is master looter and leader; drops,
-- councils, suggestions and rolls are made up; nothing is saved, announced
-- to the group, broadcast or recorded as an award.
local _, ns = ...

local type, ipairs, tostring = type, ipairs, tostring
local format, lower = string.format, string.lower
local random = math.random
local try, number, safeString, stripRealm = ns.try, ns.number, ns.safeString, ns.stripRealm
local Loot = ns.Loot

local TestRaid = {}
ns.TestRaid = TestRaid

local DEFAULT_QUERY = "deadmines"
local MAX_GUILD_RAIDERS = 19
local REASONS = { "BIS", "Upgrade", "Wishlist P1", "Wishlist P2", "Offspec", "BIS, 3 raids waiting" }

local function say(text) ns.say(text) end

local function after(seconds, fn)
  if type(C_Timer) == "table" and type(C_Timer.After) == "function" then C_Timer.After(seconds, fn) end
end

local function isTrash(boss)
  return type(boss) == "table" and type(boss.name) == "string" and lower(boss.name) == "trash"
end

local function findInstance(query)
  local needle = lower(query)
  for _, raid in ipairs(ns.catalogRaids() or {}) do
    if type(raid) == "table" and type(raid.name) == "string" and lower(raid.name):find(needle, 1, true) then
      return raid
    end
  end
end

local function itemsOf(boss)
  local items = {}
  for _, item in ipairs(type(boss) == "table" and type(boss.items) == "table" and boss.items or {}) do
    if type(item) == "table" and number(item.itemId) then items[#items + 1] = item end
  end
  return items
end

-- The player plus up to 19 guild members drawn at random.
local function roster()
  local me = ns.Character.playerName() or "You"
  local localized, fileName = try(UnitClass, "player")
  local list = { { name = me, className = ns.normalizeClassName(fileName, safeString(localized)) } }
  local guild = ns.getDb().guild
  local pool = {}
  for _, member in ipairs(type(guild) == "table" and type(guild.members) == "table" and guild.members or {}) do
    local name = type(member) == "table" and stripRealm(safeString(member.name))
    if name and name ~= "" and lower(name) ~= lower(me) then
      pool[#pool + 1] = { name = name, className = member.className }
    end
  end
  while #pool > 0 and #list < MAX_GUILD_RAIDERS + 1 do
    list[#list + 1] = table.remove(pool, random(1, #pool))
  end
  return list
end

local function others(test)
  local list = {}
  for i = 2, #test.roster do list[#list + 1] = test.roster[i] end
  return list
end

-- A made-up council for one item: none for about 30 %, else 1 to 3 raiders.
local function madeUpCouncil(test, item)
  local entry = { itemId = number(item.itemId), itemName = item.itemName, boss = item.boss, candidates = {} }
  if random() >= 0.3 then
    local pool = others(test)
    if #pool == 0 then pool = { test.roster[1] } end
    for _ = 1, math.min(random(1, 3), #pool) do
      local raider = table.remove(pool, random(1, #pool))
      entry.candidates[#entry.candidates + 1] = {
        name = raider.name, className = raider.className,
        reason = format("%s, %d%% attendance", REASONS[random(1, #REASONS)], random(60, 100)),
      }
    end
    if random() < 0.3 then entry.candidates[1].picked = true end
  end
  test.council[#test.council + 1] = entry
end

local function openDrops(test)
  local open = {}
  for _, drop in pairs(test.drops) do
    if not drop.winner then open[#open + 1] = drop end
  end
  table.sort(open, function(a, b) return a.dropId < b.dropId end)
  return open
end

-- A pretend officer suggests a candidate for an open drop.
local function officerSuggests(test)
  if Loot.test ~= test then return end
  local open, officers = openDrops(test), others(test)
  if #open == 0 or #officers == 0 then return end
  local drop = open[random(1, #open)]
  local candidates = Loot.candidates(drop.itemId)
  local pick = #candidates > 0 and candidates[random(1, #candidates)] or test.roster[random(1, #test.roster)]
  Loot.setVote(drop.dropId, officers[random(1, #officers)].name, pick.name)
  ns.refreshLoot()
end

function TestRaid.nextBoss()
  local test = Loot.test
  if not test then return false end
  if test.index >= #test.bosses then
    say("that was the last boss - End test on the Loot page (or /zw test end).")
    return false
  end
  test.index = test.index + 1
  local boss = test.bosses[test.index]
  local items = itemsOf(boss)
  if #items == 0 then items = test.trash end
  local at, window, pool = number(try(time), 0), {}, {}
  local hex = format("%04x", random(0, 65535))
  -- Items are drawn without repeats until the boss's list runs out.
  for k = 1, #items > 0 and random(2, 3) or 0 do
    if #pool == 0 then pool = { unpack(items) } end
    local item = table.remove(pool, random(1, #pool))
    local drop = {
      dropId = format("t%d%s%d", at, hex, k - 1), at = at, itemId = number(item.itemId),
      itemName = safeString(item.itemName), quality = number(item.quality), boss = boss.name,
      source = "boss:" .. tostring(boss.name),
    }
    test.drops[drop.dropId] = drop
    window[#window + 1] = { dropId = drop.dropId, itemId = drop.itemId }
    if not test.councilDone[drop.itemId] then
      test.councilDone[drop.itemId] = true
      madeUpCouncil(test, { itemId = drop.itemId, itemName = drop.itemName, boss = boss.name })
    end
  end
  test.window = window
  say(format("%s is dead (%d/%d) - %d item(s) dropped.", tostring(boss.name), test.index, #test.bosses, #window))
  Loot.showPage()
  after(random(3, 7), function() officerSuggests(test) end)
  ns.refreshLoot()
  return true
end

-- Pretend raiders roll 1-100 at random moments before the roll ends.
function TestRaid.rollStarted(roll)
  local test = Loot.test
  local pool = others(test)
  for _ = 1, math.min(random(2, 5), #pool) do
    local raider = table.remove(pool, random(1, #pool))
    after(random(1, 19), function()
      if Loot.test == test and Loot.roll == roll then Loot.addRoll(raider.name, random(1, 100)) end
    end)
  end
end

function TestRaid.stop(quiet)
  if not Loot.test then return false end
  Loot.test = nil
  Loot.roll = nil
  Loot.votes = {}
  if not quiet then say("ended.") end
  ns.refreshLoot()
  return true
end

function TestRaid.start(query)
  query = ns.trim(query) or DEFAULT_QUERY
  local instance = findInstance(query)
  if not instance then
    ns.notify(format("No '%s' in the loot catalog. Sync the Companion, then /reload.", ns.plain(query)), "error")
    return false
  end
  local bosses, trash = {}, {}
  for _, boss in ipairs(type(instance.bosses) == "table" and instance.bosses or {}) do
    if isTrash(boss) then
      for _, item in ipairs(itemsOf(boss)) do trash[#trash + 1] = item end
    elseif type(boss) == "table" then
      bosses[#bosses + 1] = boss
    end
  end
  if #bosses == 0 then
    ns.notify(format("%s has no bosses in the loot catalog.", tostring(instance.name)), "error")
    return false
  end
  TestRaid.stop(true)
  local test = {
    instance = instance.name, bosses = bosses, trash = trash, roster = roster(), index = 0,
    drops = {}, council = {}, councilDone = {}, window = {},
  }
  Loot.test = test
  Loot.roll, Loot.votes = nil, {}
  say(format("%s with %d raiders from your guild. Nothing is saved, announced or synced.", instance.name,
    #test.roster))
  if #test.roster < 2 then
    say("no guild roster captured yet - open the guild panel or /zw guild for real names.")
  end
  TestRaid.nextBoss()
  return true
end

-- "Boss i/n" for the loot page's header.
function TestRaid.progress()
  local test = Loot.test
  if not test then return nil end
  return format("Test raid: %s, boss %d/%d", tostring(test.instance), test.index, #test.bosses)
end
