-- Ready-made fixtures for the stand-in client. Each builder answers a fresh
-- table that a test may change before creating the client. Fields:
--
--   epoch            time() when the fake clock reads 0
--   client           what this client has: modernGroup (false: only the older
--                    raid/party counts), secrets (false: no secret-value query),
--                    timers, fonts (CreateFont), minimap, tooltipInfo,
--                    modernSpell, chatFrameUtil, cinzel (false: never renders;
--                    a number: renders from that clock time), flavour (the
--                    known events: "forever" by default, "modern", "classic"),
--                    unknownEvents (list, taken from the flavour's),
--                    restoreBeforeFiles, backdropBuiltIn (every frame has the
--                    backdrop methods), guildRosterApi ("modern" or "older":
--                    only that request; both by default), modernTradeSkill,
--                    olderTradeSkill, craft (window functions without an open window),
--                    rosterDelay (seconds until the guild roster answers a request),
--                    rosterRowsAfter (the member count comes first, the rows this
--                    many seconds later), itemDelay (seconds until the server
--                    answers an uncached item; items[id].delay for one item)
--   player           name, realm, normalizedRealm (false: no such function),
--                    className, classFile, race, level
--   group            { raid = bool, size = members including the player }; with
--                    members (raid_roster_api.lua) also rank, answers (name ->
--                    seconds, "decline" or "never") and answerAfter
--   inCombat         InCombatLockdown()
--   gear             slot id -> { link, itemId, itemLevel, enchantText }
--   specialization   { name, role } (the modern specialization functions)
--   talents          { tabs = { { info = {values}, talents = { {values}, ... } } } }
--                    or { traits = { configId, name, treeIds, subTrees, nodes } }
--   professions      modern profession lines { name, icon, skill, max }
--   skillLines       older skill lines { name, header, rank, max }
--   tradeSkill       open modern profession window { base, child, recipes }
--   tradeWindow      open older window { line = { name, rank, max }, rows };
--                    a header row with collapsed = true hides its rows
--   craftWindow      open craft window { line, rows }
--   guild            { count, members = { { name, rank, rankIndex, level,
--                    className, classFile, zone, online } } }
--   db               ZestwickDB as restored at load
--   data             ZestwickData (the data addon's table)
--   installers       functions(env, fixture, client) adding more client
--                    functions (a shared raid: raid_world.lua)
local Fixtures = {}

-- An item link: fields after the item id given as a list of texts, so empty
-- fields can be kept ("" for an empty field).
function Fixtures.link(itemId, name, fields, colour)
  local body = tostring(itemId)
  if fields then body = body .. ":" .. table.concat(fields, ":") end
  return ("|cff%s|Hitem:%s|h[%s]|h|r"):format(colour or "a335ee", body, name)
end

local function tabTalents()
  return {
    {
      info = { "Balance", "Interface\\Icons\\Spell_Nature_StarFall", 0, "DruidBalance" },
      talents = {
        { "Improved Wrath", "Interface\\Icons\\Spell_Nature_AbolishMagic", 1, 1, 0, 5 },
        { "Nature's Grasp", "Interface\\Icons\\Spell_Nature_NaturesWrath", 1, 2, 0, 1 },
      },
    },
    {
      info = { "Feral Combat", "Interface\\Icons\\Ability_Racial_BearForm", 11, "DruidFeralCombat" },
      talents = {
        { "Ferocity", "Interface\\Icons\\Ability_Hunter_Pet_Hyena", 1, 2, 5, 5 },
        { "Feral Instinct", "Interface\\Icons\\Ability_Ambush", 2, 1, 5, 5 },
        { "Brutal Impact", "Interface\\Icons\\Ability_Druid_Bash", 2, 2, 1, 2 },
      },
    },
    {
      info = { "Restoration", "Interface\\Icons\\Spell_Nature_HealingTouch", 40, "DruidRestoration" },
      talents = {
        { "Improved Mark of the Wild", "Interface\\Icons\\Spell_Nature_Regeneration", 1, 2, 5, 5 },
        { "Furor", "Interface\\Icons\\Spell_Holy_BlessingOfStamina", 1, 3, 5, 5 },
        { "Nature's Swiftness", "Interface\\Icons\\Spell_Nature_RavenForm", 5, 2, 1, 1 },
        { "Swiftmend", "Interface\\Icons\\INV_Relics_IdolofRejuvenation", 7, 2, 1, 1 },
      },
    },
  }
end

-- A druid at level 60 on a classic-style client: tab talents, modern
-- profession lines, one guild.
function Fixtures.druid()
  local link = Fixtures.link
  return {
    epoch = 1718000000,
    client = {},
    player = {
      name = "Ann", realm = "Living Flame", normalizedRealm = "LivingFlame",
      className = "Druid", classFile = "DRUID", race = "Night Elf", level = 60,
    },
    group = { raid = false, size = 0 },
    gear = {
      [1] = { link = link(16900, "Stormrage Cover", { "2545", "0", "0", "0", "0", "0", "0", "60" }),
              itemId = 16900, itemLevel = 76, enchantText = "Enchanted: +8 Stamina" },
      [2] = { link = link(18404, "Onyxia Tooth Pendant", { "", "", "", "", "", "", "", "60", "", "", "", "", "" }),
              itemId = 18404, itemLevel = 74 },
      [5] = { link = link(16897, "Stormrage Chestguard", { "1891", "23094", "", "23101", "", "", "", "60" }),
              itemId = 16897, itemLevel = 76, enchantText = "Enchanted: +4 All Stats" },
      [16] = { link = link(17070, "Fang of the Mystics", { "2564", "", "", "", "", "", "", "60" }),
               itemId = 17070, itemLevel = 70.5 },
      [18] = { link = link(22398, "Idol of Rejuvenation", nil, "0070dd"), itemId = 22398 },
    },
    talents = { tabs = tabTalents() },
    professions = {
      { name = "Alchemy", icon = "Interface\\Icons\\Trade_Alchemy", skill = 300, max = 300 },
      { name = "Herbalism", icon = 136246, skill = 295, max = 300 },
    },
    guild = {
      count = 3,
      members = {
        { name = "Ann-LivingFlame", rank = "Officer", rankIndex = 1, level = 60, className = "Druid",
          classFile = "DRUID", zone = "Orgrimmar", online = true },
        { name = "Bo-LivingFlame", rank = "Raider", rankIndex = 3, level = 60, className = "Krieger",
          classFile = "WARRIOR", zone = "Molten Core", online = true },
        { name = "Cy", rank = "Initiate", rankIndex = 4, level = 42, className = "mage", zone = "Tanaris",
          online = false },
      },
    },
  }
end

-- One trait node; positions are the client's raw x and y.
function Fixtures.node(id, x, y, rank, fields)
  local node = {
    id = id, tree = 1, x = x, y = y, rank = rank, maxRanks = 5,
    name = "Talent " .. id, icon = "Interface\\Icons\\Talent_" .. id, spellId = 9000 + id,
  }
  for k, v in pairs(fields or {}) do node[k] = v end
  return node
end

-- A node-based client: three classic trees side by side on one trait tree,
-- 600 apart on both axes, trees 2 400 apart.
function Fixtures.traitDruid()
  local fixture = Fixtures.druid()
  fixture.talents = {
    traits = {
      configId = 7, name = "Druid", treeIds = { 1 },
      nodes = {
        Fixtures.node(1, 0, 0, 5, { edges = { 2 } }), Fixtures.node(2, 0, 600, 3),
        Fixtures.node(3, 600, 0, 0),
        Fixtures.node(11, 3000, 0, 5), Fixtures.node(12, 3600, 600, 1, { maxRanks = 1 }),
        Fixtures.node(21, 6000, 0, 5, { edges = { 22 } }), Fixtures.node(22, 6000, 600, 5),
        Fixtures.node(23, 6600, 1200, 0, { available = false }),
      },
    },
  }
  return fixture
end

return Fixtures
