-- A raid of several stand-in clients sharing one group, one clock and one
-- server. What one client sends reaches the others (and, as in the game,
-- itself) a moment later as events: addon messages as CHAT_MSG_ADDON, group
-- chat as CHAT_MSG_RAID / _RAID_WARNING / _PARTY, rolls as CHAT_MSG_SYSTEM
-- lines, loot handed out as LOOT_SLOT_CLEARED on the looter's client (and
-- LOOT_CLOSED once the corpse is empty) and a CHAT_MSG_LOOT line for
-- everyone, built from the client's format strings.
--
--   local World = require("raid_world")
--   local world = World.new({ members = { { name = "Ann", rank = 2 }, { name = "Bo" } }, masterLooter = "Ann" })
--   local ann, bo = world:join("Ann"), world:join("Bo")
--   world:openCorpse(ann, corpse)     -- LOOT_OPENED on Ann's client
--   world:advance(1)                  -- timers and deliveries of the next second
--
-- The server's limits hold as on a live realm: each client may send a small
-- burst of addon messages per prefix, then about one a second, and a refused
-- send answers the throttle result instead of going out; group chat beyond
-- its own burst and rate is dropped by the server (kept in world.droppedChat).
local Client = require("client")
local Fixtures = require("fixtures")
local ItemApi = require("item_api")

local World = {}
World.__index = World

World.LATENCY = 0.1
World.REALM = "LivingFlame"

-- Per client and prefix: messages that may go at once, then per second.
World.ADDON_BURST = 10
World.ADDON_PER_SECOND = 1
-- Per client: group chat lines that may go at once, then per second.
World.CHAT_BURST = 4
World.CHAT_PER_SECOND = 1

-- The client's answers to SendAddonMessage.
World.SEND_RESULT = { Success = 0, AddonMessageThrottle = 3, NotInGroup = 5 }

-- The client's format strings (a fixture may swap in another language's).
World.FORMATS = {
  LOOT_ITEM = "%s receives loot: %s.",
  LOOT_ITEM_MULTIPLE = "%s receives loot: %sx%d.",
  LOOT_ITEM_SELF = "You receive loot: %s.",
  LOOT_ITEM_SELF_MULTIPLE = "You receive loot: %sx%d.",
  RANDOM_ROLL_RESULT = "%s rolls %d (%d-%d)",
}

local CLASS_NAMES = {
  DRUID = "Druid", HUNTER = "Hunter", MAGE = "Mage", PALADIN = "Paladin", PRIEST = "Priest",
  ROGUE = "Rogue", SHAMAN = "Shaman", WARLOCK = "Warlock", WARRIOR = "Warrior",
}

-- options: members ({ name, classFile, rank (2 leader, 1 assistant), group,
-- online }), raid (default true; false: a party), masterLooter (a member's
-- name; nil: group loot), instance ("raid", "party" or nil outside), zone,
-- items (item id -> { name, quality, uncached: not yet in the clients'
-- item cache }), lootApi ("older" or
-- "modern"), formats (replacing World.FORMATS entries), solo (the members
-- play alone: no group at all), limits ({ addonBurst, addonPerSecond,
-- chatBurst, chatPerSecond } replacing the World defaults).
function World.new(options)
  options = options or {}
  local self = setmetatable({
    now = 0, clients = {}, byName = {}, members = {}, registered = {},
    chat = {}, traffic = {}, items = options.items or {},
    group = { raid = options.raid ~= false and not options.solo, size = 0 },
    masterLooter = options.masterLooter, lootApi = options.lootApi or "older",
    instance = options.instance == nil and "raid" or options.instance or nil,
    zone = options.zone or "Molten Core", formats = {}, droppedChat = {}, refused = {},
    limits = {}, buckets = {},
  }, World)
  local limits = options.limits or {}
  self.limits.addonBurst = limits.addonBurst or World.ADDON_BURST
  self.limits.addonPerSecond = limits.addonPerSecond or World.ADDON_PER_SECOND
  self.limits.chatBurst = limits.chatBurst or World.CHAT_BURST
  self.limits.chatPerSecond = limits.chatPerSecond or World.CHAT_PER_SECOND
  for k, v in pairs(World.FORMATS) do self.formats[k] = v end
  for k, v in pairs(options.formats or {}) do self.formats[k] = v end
  for i, m in ipairs(options.members or {}) do
    self.members[i] = {
      name = m.name, classFile = m.classFile or "WARRIOR", rank = m.rank or 0,
      group = m.group or math.ceil(i / 5), online = m.online ~= false,
    }
  end
  self.group.size = options.solo and 0 or #self.members
  return self
end

function World:member(name)
  for i, m in ipairs(self.members) do
    if m.name == name then return m, i end
  end
end

-- Takes one token from the bucket `key` (burst `size`, refilled `rate` a
-- second on the world's clock); false when it is empty.
function World:take(key, size, rate)
  local bucket = self.buckets[key]
  if not bucket then
    bucket = { tokens = size, at = self.now }
    self.buckets[key] = bucket
  end
  bucket.tokens = math.min(size, bucket.tokens + (self.now - bucket.at) * rate)
  bucket.at = self.now
  if bucket.tokens < 1 then return false end
  bucket.tokens = bucket.tokens - 1
  return true
end

function World:fullName(name)
  return name .. "-" .. World.REALM
end

-- An item link as the game builds it, coloured by the item's quality.
function World:link(itemId)
  return ItemApi.link(itemId, self.items[itemId] or { name = "Item " .. itemId })
end

---------------------------------------------------------------------------
-- Joining and the clock
---------------------------------------------------------------------------

-- A client for the member `name`, logged in; `change(fixture)` runs first.
function World:join(name, change)
  local member = assert(self:member(name), "no member " .. name)
  local fixture = Fixtures.druid()
  fixture.player.name = name
  fixture.player.className, fixture.player.classFile = CLASS_NAMES[member.classFile], member.classFile
  fixture.group = self.group
  -- Each client has its own item cache: an uncached item is learnt on asking.
  fixture.items = {}
  for id, item in pairs(self.items) do
    fixture.items[id] = { name = item.name, quality = item.quality, cached = not item.uncached }
  end
  fixture.installers = { function(env, _, client) self:install(env, client, name) end }
  if change then change(fixture) end
  local client = Client.new(fixture)
  client.now = self.now
  self.clients[#self.clients + 1] = client
  self.byName[name] = client
  return client:login()
end

-- Moves every client's clock forward together, running timers and
-- deliveries in time order.
function World:advance(seconds)
  local target = self.now + seconds
  while true do
    local due
    for _, client in ipairs(self.clients) do
      for _, timer in ipairs(client.timers) do
        if not timer.cancelled and timer.due <= target and (not due or timer.due < due) then due = timer.due end
      end
    end
    if not due then break end
    self.now = due
    for _, client in ipairs(self.clients) do client:advance(due - client.now) end
  end
  self.now = target
  for _, client in ipairs(self.clients) do client:advance(target - client.now) end
end

-- Runs fn on `client` a moment from now.
function World:later(client, fn)
  client:schedule(self.now + World.LATENCY - client.now, fn)
end

-- Fires an event at every client in the group, a moment from now.
function World:broadcast(event, ...)
  local args = { n = select("#", ...), ... }
  for _, client in ipairs(self.clients) do
    self:later(client, function() client:fire(event, unpack(args, 1, args.n)) end)
  end
end

---------------------------------------------------------------------------
-- What the players do
---------------------------------------------------------------------------

function World:pull(encounterId, name)
  for _, client in ipairs(self.clients) do client:fire("ENCOUNTER_START", encounterId, name, 9, #self.members) end
end

function World:kill(encounterId, name)
  for _, client in ipairs(self.clients) do client:fire("ENCOUNTER_END", encounterId, name, 9, #self.members, 1) end
end

-- Opens a corpse ({ guid, items = { item ids } }) on `client`: the window
-- lists the items still on it, LOOT_OPENED fires.
function World:openCorpse(client, corpse)
  local slots = {}
  for _, itemId in ipairs(corpse.items) do
    if itemId then slots[#slots + 1] = { itemId = itemId, corpse = corpse } end
  end
  client.loot = { corpse = corpse, slots = slots }
  client:fire("LOOT_READY", false)
  client:fire("LOOT_OPENED", false, false)
end

function World:closeLoot(client)
  client.loot = nil
  client:fire("LOOT_CLOSED")
end

-- A "/roll low-high" by `name` whose result is `value`.
function World:roll(name, value, low, high)
  self:broadcast("CHAT_MSG_SYSTEM", self.formats.RANDOM_ROLL_RESULT:format(name, value, low or 1, high or 100))
end

-- Group loot: the item is put up for need and greed rolls on every client.
function World:groupLoot(itemId)
  self.lootRolls = self.lootRolls or {}
  self.lootRolls[#self.lootRolls + 1] = itemId
  self:broadcast("START_LOOT_ROLL", #self.lootRolls, 60000)
  return #self.lootRolls
end

-- A loot line as every client prints it when `name` receives `itemId`.
function World:receivesLoot(name, itemId)
  local link = self:link(itemId)
  for _, client in ipairs(self.clients) do
    local line
    if client.fixture.player.name == name then
      line = self.formats.LOOT_ITEM_SELF:format(link)
    else
      line = self.formats.LOOT_ITEM:format(name, link)
    end
    self:later(client, function() client:fire("CHAT_MSG_LOOT", line, "", "", "", name) end)
  end
end

---------------------------------------------------------------------------
-- The client functions of one raider
---------------------------------------------------------------------------

function World:install(env, client, me)
  local world = self
  for k, v in pairs(self.formats) do env[k] = v end

  local function unitMember(unit)
    if unit == "player" then return world:member(me) end
    local raidIndex = type(unit) == "string" and tonumber(unit:match("^raid(%d+)$") or "")
    if raidIndex and world.group.raid then return world.members[raidIndex] end
    local partyIndex = type(unit) == "string" and tonumber(unit:match("^party(%d+)$") or "")
    if partyIndex and not world.group.raid then
      local n = 0
      for _, m in ipairs(world.members) do
        if m.name ~= me then
          n = n + 1
          if n == partyIndex then return m end
        end
      end
    end
  end

  local ownUnitName = env.UnitName
  env.UnitName = function(unit)
    if unit == "player" then return ownUnitName(unit) end
    if unit == "target" then return client.target end
    local m = unitMember(unit)
    if m then return m.name, World.REALM end
  end
  local ownUnitClass = env.UnitClass
  env.UnitClass = function(unit)
    if unit == "player" then return ownUnitClass(unit) end
    local m = unitMember(unit)
    if m then return CLASS_NAMES[m.classFile], m.classFile end
  end
  env.UnitIsGroupLeader = function(unit)
    local m = unitMember(unit)
    return m ~= nil and m.rank == 2
  end
  env.UnitIsGroupAssistant = function(unit)
    local m = unitMember(unit)
    return m ~= nil and m.rank == 1 and world.group.raid
  end
  env.GetRaidRosterInfo = function(i)
    local m = world.group.raid and world.group.size > 0 and world.members[i]
    if not m then return nil end
    return world:fullName(m.name), m.rank, m.group, 60, CLASS_NAMES[m.classFile], m.classFile, world.zone,
      m.online, false, "DAMAGER", m.name == world.masterLooter
  end
  local function lootMethod()
    if not world.masterLooter or world.group.size == 0 then return nil end
    local _, index = world:member(world.masterLooter)
    if world.masterLooter == me then return 0, world.group.raid and index or nil end
    if world.group.raid then return nil, index end
    local n = 0
    for _, m in ipairs(world.members) do
      if m.name ~= me then
        n = n + 1
        if m.name == world.masterLooter then return n, nil end
      end
    end
  end
  if self.lootApi == "modern" then
    env.C_PartyInfo = { GetLootMethod = function()
      if not world.masterLooter then return 3 end
      return 2, lootMethod()
    end }
  else
    env.GetLootMethod = function()
      if not world.masterLooter then return "group" end
      return "master", lootMethod()
    end
  end

  env.IsInInstance = function() return world.instance ~= nil, world.instance or "none" end
  env.GetRealZoneText = function() return world.zone end
  env.GetZoneText = function() return world.zone end

  env.GetLootRollItemLink = function(rollId)
    local itemId = world.lootRolls and world.lootRolls[rollId]
    return itemId and world:link(itemId) or nil
  end

  -- The loot window of this client.
  local function slot(i)
    local s = client.loot and client.loot.slots[i]
    if s and not s.cleared then return s end
  end
  env.GetNumLootItems = function() return client.loot and #client.loot.slots or 0 end
  env.LootSlotHasItem = function(i) return slot(i) ~= nil end
  env.GetLootSlotLink = function(i)
    local s = slot(i)
    return s and world:link(s.itemId) or nil
  end
  env.GetLootSlotInfo = function(i)
    local s = slot(i)
    if not s then return nil end
    local item = world.items[s.itemId] or {}
    return "Interface\\Icons\\INV_Misc_QuestionMark", item.name, 1, nil, item.quality, false
  end
  env.GetLootSourceInfo = function(i)
    local s = slot(i)
    if s then return s.corpse.guid, 1 end
  end
  env.GetMasterLootCandidate = function(i, index)
    if not slot(i) or world.masterLooter ~= me then return nil end
    local n = 0
    for _, m in ipairs(world.members) do
      if m.online then
        n = n + 1
        if n == index then return m.name end
      end
    end
  end
  env.GiveMasterLoot = function(i, index)
    local s = assert(slot(i), "GiveMasterLoot: empty slot")
    local winner = assert(env.GetMasterLootCandidate(i, index), "GiveMasterLoot: no candidate")
    s.cleared = true
    for k, itemId in ipairs(s.corpse.items) do
      if itemId == s.itemId then
        table.remove(s.corpse.items, k)
        break
      end
    end
    world.given = world.given or {}
    world.given[#world.given + 1] = { itemId = s.itemId, winner = winner }
    -- The slot empties; a window with nothing left closes itself.
    local window = client.loot
    world:later(client, function()
      client:fire("LOOT_SLOT_CLEARED", i)
      for _, other in ipairs(window.slots) do
        if not other.cleared then return end
      end
      if client.loot == window then
        client.loot = nil
        client:fire("LOOT_CLOSED")
      end
    end)
    world:receivesLoot(winner, s.itemId)
  end

  -- Addon messages and group chat.
  local function groupChannel(channel)
    if world.group.size == 0 then return false end
    if world.group.raid then return channel == "RAID" or channel == "RAID_WARNING" end
    return channel == "PARTY"
  end
  env.Enum = env.Enum or {}
  env.Enum.SendAddonMessageResult = World.SEND_RESULT
  env.C_ChatInfo = {
    RegisterAddonMessagePrefix = function(prefix)
      assert(#prefix <= 16, "prefix too long")
      world.registered[client] = world.registered[client] or {}
      world.registered[client][prefix] = true
      return true
    end,
    SendAddonMessage = function(prefix, message, channel)
      assert(type(message) == "string" and #message <= 255, "addon message longer than 255 bytes")
      if not groupChannel(channel) then return World.SEND_RESULT.NotInGroup end
      local limits = world.limits
      if not world:take("addon:" .. me .. ":" .. prefix, limits.addonBurst, limits.addonPerSecond) then
        world.refused[#world.refused + 1] = { from = me, prefix = prefix, message = message, at = world.now }
        return World.SEND_RESULT.AddonMessageThrottle
      end
      world.traffic[#world.traffic + 1] = {
        from = me, prefix = prefix, message = message, channel = channel, at = world.now,
      }
      for _, other in ipairs(world.clients) do
        if (world.registered[other] or {})[prefix] then
          world:later(other, function() other:fire("CHAT_MSG_ADDON", prefix, message, channel, world:fullName(me)) end)
        end
      end
      return World.SEND_RESULT.Success
    end,
  }
  env.SendChatMessage = function(text, channel)
    assert(type(text) == "string" and #text <= 255, "chat message longer than 255 bytes")
    assert(groupChannel(channel), "not in a group for " .. tostring(channel))
    local m = world:member(me)
    if channel == "RAID_WARNING" and m.rank < 1 then channel = "RAID" end
    if not world:take("chat:" .. me, world.limits.chatBurst, world.limits.chatPerSecond) then
      world.droppedChat[#world.droppedChat + 1] = { from = me, channel = channel, text = text, at = world.now }
      return
    end
    world.chat[#world.chat + 1] = { from = me, channel = channel, text = text, at = world.now }
    world:broadcast("CHAT_MSG_" .. channel, text, world:fullName(me))
  end
  env.RandomRoll = function(low, high)
    world:roll(me, math.random(low, high), low, high)
  end
end

-- Chat lines in the group channels, as { from, channel, text }.
function World:groupTexts()
  local texts = {}
  for i, line in ipairs(self.chat) do texts[i] = line.text end
  return texts
end

-- The addon messages sent under `prefix`, as { from, message, channel }.
function World:messages(prefix)
  local found = {}
  for _, m in ipairs(self.traffic) do
    if m.prefix == prefix then found[#found + 1] = m end
  end
  return found
end

return World
