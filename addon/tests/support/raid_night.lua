-- A ready raid night for the loot tests: four raiders (Ann leads and is
-- master looter, Bo assists, Cy and Di are members), the items they see, and
-- the inbox the companion delivered (loot rules, a council list, a catalog).
local World = require("raid_world")
local ItemApi = require("item_api")

local RaidNight = {}

RaidNight.ITEMS = {
  [16800] = { name = "Arcanist Boots", quality = 4 },
  [16805] = { name = "Felheart Gloves", quality = 4 },
  [17063] = { name = "Band of Accuria", quality = 4 },
  [17204] = { name = "Eye of Sulfuras", quality = 5 },
  [16817] = { name = "Prophecy Sash", quality = 3 },
  [18264] = { name = "Plans: Elemental Sharpening Stone", quality = 2 },
  [19019] = { name = "Thunderfury", quality = 5, uncached = true },
}

-- The link of one of the night's items, as the clients build it.
function RaidNight.link(itemId)
  return ItemApi.link(itemId, RaidNight.ITEMS[itemId])
end

function RaidNight.inbox()
  return { items = {
    { id = "rules-1", kind = "LOOT_RULES", receivedAt = 100,
      payload = { disenchanter = "Di", banker = "Cy", autoDisenchant = true, minQuality = 4 } },
    { id = "council-old", kind = "COUNCIL", receivedAt = 50, payload = { items = {
      { itemId = 16805, itemName = "Felheart Gloves", candidates = { { name = "Old", reason = "stale" } } },
    } } },
    { id = "council-1", kind = "COUNCIL", receivedAt = 200, payload = {
      event = { title = "Molten Core" },
      items = {
        { itemId = 16800, itemName = "Arcanist Boots", boss = "Lucifron", candidates = {
          { name = "Cy", className = "Mage", reason = "BIS", picked = true },
          { name = "Bo", className = "Warrior", reason = "Upgrade" },
        } },
        { itemId = 17204, itemName = "Eye of Sulfuras", boss = "Ragnaros", candidates = {
          { name = "Bo", className = "Warrior", reason = "Wishlist P1" },
        } },
      },
    } },
    { id = "catalog-1", kind = "CATALOG", receivedAt = 10, payload = { raids = {
      { name = "Molten Core", bosses = {
        { name = "Lucifron", items = { { itemId = 16800, itemName = "Arcanist Boots", quality = 4 },
          { itemId = 16805, itemName = "Felheart Gloves", quality = 4 },
          { itemId = 17063, itemName = "Band of Accuria", quality = 4 } } },
        { name = "Trash", items = { { itemId = 16817, itemName = "Prophecy Sash", quality = 3 } } },
        { name = "Magmadar", items = {} },
        { name = "Ragnaros", items = { { itemId = 17204, itemName = "Eye of Sulfuras", quality = 5 },
          { itemId = 17063, itemName = "Band of Accuria", quality = 4 } } },
      } },
      { name = "The Deadmines", bosses = { { name = "Trash", items = {} } } },
    } } },
  } }
end

RaidNight.MEMBERS = {
  { name = "Ann", classFile = "DRUID", rank = 2 },
  { name = "Bo", classFile = "WARRIOR", rank = 1 },
  { name = "Cy", classFile = "MAGE" },
  { name = "Di", classFile = "WARLOCK" },
}

-- A world with the four raiders; options override World.new's.
function RaidNight.world(options)
  local settings = { members = RaidNight.MEMBERS, masterLooter = "Ann", items = RaidNight.ITEMS }
  for k, v in pairs(options or {}) do settings[k] = v end
  return World.new(settings)
end

-- Every raider's client joined, each with the inbox, a second after login.
function RaidNight.clients(world, names)
  local clients = {}
  for _, name in ipairs(names or { "Ann", "Bo", "Cy", "Di" }) do
    clients[name] = world:join(name, function(f) f.db = { inbox = RaidNight.inbox() } end)
  end
  -- The moment after login in which the server's answers arrive.
  world:advance(1)
  return clients
end

-- A boss corpse holding the given item ids.
function RaidNight.corpse(guid, items)
  return { guid = guid, items = items }
end

return RaidNight
