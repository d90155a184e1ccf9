-- Data: what the companion brings back through the data addon. Merges the
-- delivered items into the inbox kept in ZestwickDB, prunes it, records
-- acknowledgements, indexes the loot catalog, keeps the player's wishlist
-- edits until the web service confirms them, and answers the item facts the
-- pages show.
local _, ns = ...

local type, pairs, ipairs, tostring, tonumber, next = type, pairs, ipairs, tostring, tonumber, next
local floor, min, max = math.floor, math.min, math.max
local format, sort, remove = string.format, table.sort, table.remove
local try, number, safeString = ns.try, ns.number, ns.safeString
local Character = ns.Character

local SCRUB_DEPTH, SCRUB_BYTES = 12, 500
local ACK_KEEP_SECONDS = 2592000
local NOTE_BYTES = 200
local QUESTION_MARK_ICON = 134400

local function now()
  return number(time(), 0)
end

local function isList(value)
  return type(value) == "table" and value[1] ~= nil
end

-- Text cut to at most `limit` bytes without splitting a UTF-8 character.
local function cutBytes(text, limit)
  if #text <= limit then return text end
  local cut = limit
  -- Step back over continuation bytes so the last character stays whole.
  while cut > 0 do
    local byte = text:byte(cut + 1)
    if not byte or byte < 0x80 or byte >= 0xC0 then break end
    cut = cut - 1
  end
  return text:sub(1, cut)
end
ns.cutBytes = cutBytes

---------------------------------------------------------------------------
-- The inbox
---------------------------------------------------------------------------
do
  local function inbox()
    local db = ns.getDb()
    if type(db.inbox) ~= "table" then db.inbox = {} end
    if type(db.inbox.items) ~= "table" then db.inbox.items = {} end
    return db.inbox
  end
  ns.inbox = inbox

  -- "plan:<id>" for a plan, so only its newest revision is kept; else the id.
  function ns.inboxKey(item)
    if type(item) ~= "table" then return nil end
    local payload = item.payload
    if item.kind == "ASSIGNMENTS" and type(payload) == "table" and type(payload.plan) == "table"
      and payload.plan.id ~= nil then
      return "plan:" .. tostring(payload.plan.id)
    end
    if item.id ~= nil then return tostring(item.id) end
  end
  local inboxKey = ns.inboxKey

  -- Server text is data, never markup: "|" removed from every text, each cut
  -- to 500 bytes, down to 12 nested tables.
  local function scrub(tbl, depth)
    for key, value in pairs(tbl) do
      if type(value) == "string" then
        tbl[key] = cutBytes((value:gsub("|", "")), SCRUB_BYTES)
      elseif type(value) == "table" and depth < SCRUB_DEPTH then
        scrub(value, depth + 1)
      end
    end
  end
  ns.scrubItem = function(item) scrub(item, 1) end

  -- One item per inbox key (the largest receivedAt, the later of equals);
  -- acks of items gone from the inbox expire after 30 days.
  function ns.pruneInbox()
    local box = inbox()
    local items = box.items
    local best = {}
    for i, item in ipairs(items) do
      local key = inboxKey(item)
      if key then
        local at = number(item.receivedAt, 0)
        local held = best[key]
        if not held or at >= number(items[held].receivedAt, 0) then best[key] = i end
      end
    end
    local kept, ids = {}, {}
    for i, item in ipairs(items) do
      local key = inboxKey(item)
      if not key or best[key] == i then
        kept[#kept + 1] = item
        if type(item) == "table" and item.id ~= nil then ids[tostring(item.id)] = true end
      end
    end
    box.items = kept
    local acks, cutoff = ns.getDb().acks, now() - ACK_KEEP_SECONDS
    for id, at in pairs(acks) do
      if not ids[tostring(id)] and number(at, 0) < cutoff then acks[id] = nil end
    end
  end

  -- Merges the data addon's items into the inbox; answers new + updated.
  function ns.mergeDataFile()
    ns.pruneInbox()
    local data = ZestwickData
    if type(data) ~= "table" then return 0 end
    local db = ns.getDb()
    local receivedAt = number(data.receivedAt, 0)
    if receivedAt > 0 then db.dataFileAt = receivedAt end
    if not isList(data.items) then return 0 end
    local box = inbox()
    local index = {}
    for i, item in ipairs(box.items) do
      local key = inboxKey(item)
      if key then index[key] = i end
    end
    local added, updated = 0, 0
    for _, item in ipairs(data.items) do
      if type(item) == "table" and item.id ~= nil then
        if receivedAt > 0 then item.syncedAt = receivedAt end
        scrub(item, 1)
        local key = inboxKey(item)
        local at = index[key]
        if at then
          -- Two revisions of one plan in one file: the older one must not
          -- replace the newer one, whatever their order.
          local held = box.items[at]
          if number(item.receivedAt, 0) >= number(type(held) == "table" and held.receivedAt, 0) then
            box.items[at] = item
            updated = updated + 1
          end
        else
          box.items[#box.items + 1] = item
          index[key] = #box.items
          added = added + 1
        end
      end
    end
    box.receivedAt = now()
    if added > 0 then ns.addLog(format("data file: %d new, %d updated", added, updated)) end
    return added + updated
  end

  -- The items of `kind` whose payload is a table, in inbox order.
  function ns.inboxItems(kind)
    local found = {}
    for _, item in ipairs(inbox().items) do
      if type(item) == "table" and item.kind == kind and type(item.payload) == "table" then
        found[#found + 1] = item
      end
    end
    return found
  end

  function ns.inboxCount()
    local db = ns.getDb()
    local items = type(db.inbox) == "table" and db.inbox.items
    return type(items) == "table" and #items or 0
  end

  -- Removes every item of `kind` except `keep` from the inbox.
  local function dropOthers(kind, keep)
    local items = inbox().items
    for i = #items, 1, -1 do
      local item = items[i]
      if type(item) == "table" and item.kind == kind and item ~= keep then remove(items, i) end
    end
  end
  ns.dropOtherItems = dropOthers

  -- The newest item of a kind where only the newest counts ("RAID_NIGHT",
  -- "COUNCIL"): the largest receivedAt, the first of equals. The others
  -- leave the inbox.
  function ns.newestItem(kind)
    local newest
    for _, item in ipairs(ns.inboxItems(kind)) do
      if not newest or number(item.receivedAt, 0) > number(newest.receivedAt, 0) then newest = item end
    end
    if newest then dropOthers(kind, newest) end
    return newest
  end

  -- The first item of a kind ("LOOT_RULES", "LOOT_HISTORY"), optionally the
  -- first whose payload passes `accept`.
  function ns.firstItem(kind, accept)
    for _, item in ipairs(ns.inboxItems(kind)) do
      if not accept or accept(item.payload) then return item end
    end
  end

  function ns.assignmentItems()
    local found = {}
    for _, item in ipairs(ns.inboxItems("ASSIGNMENTS")) do
      if type(item.payload.plan) == "table" then found[#found + 1] = item end
    end
    return found
  end

  -- Marks every assignment item seen; the companion uploads the ids.
  function ns.ackAssignments()
    local acks, t = ns.getDb().acks, now()
    for _, item in ipairs(ns.assignmentItems()) do
      if item.id ~= nil then acks[tostring(item.id)] = t end
    end
  end
end

---------------------------------------------------------------------------
-- The loot catalog
---------------------------------------------------------------------------
do
  local function catalogItem()
    return ns.firstItem("CATALOG", function(payload) return isList(payload.raids) end)
  end

  -- The catalog's instances, duplicates by name removed (the first kept).
  function ns.catalogRaids()
    local item = catalogItem()
    if not item then return {} end
    local raids, seen = {}, {}
    for _, raid in ipairs(item.payload.raids) do
      if type(raid) == "table" then
        local name = raid.name
        if name == nil or not seen[name] then
          if name ~= nil then seen[name] = true end
          raids[#raids + 1] = raid
        end
      end
    end
    return raids
  end

  local cachedFor, cachedIndex

  -- Item id -> { raid, boss, slot, quality, name, raidOrder, bossOrder } of
  -- its first occurrence in catalog order.
  function ns.catalogIndex()
    local item = catalogItem()
    if item and item == cachedFor then return cachedIndex end
    local index = {}
    for raidOrder, raid in ipairs(ns.catalogRaids()) do
      for bossOrder, boss in ipairs(type(raid.bosses) == "table" and raid.bosses or {}) do
        for _, entry in ipairs(type(boss) == "table" and type(boss.items) == "table" and boss.items or {}) do
          local id = type(entry) == "table" and tonumber(entry.itemId)
          if id and not index[id] then
            index[id] = {
              raid = raid.name, boss = boss.name, slot = entry.slot, quality = entry.quality,
              name = entry.itemName, raidOrder = raidOrder, bossOrder = bossOrder,
            }
          end
        end
      end
    end
    cachedFor, cachedIndex = item, index
    return index
  end
end

---------------------------------------------------------------------------
-- The player and items
---------------------------------------------------------------------------
do
  function ns.playerName()
    return Character.playerName()
  end

  function ns.playerClass()
    local localized, file = try(UnitClass, "player")
    return ns.normalizeClassName(file, localized)
  end

  -- What the client knows of an item: name, link, quality, icon (each may be nil).
  function ns.itemInfo(itemId)
    local id = tonumber(itemId)
    if not id then return nil end
    local getInfo = ns.api("C_Item", "GetItemInfo") or (type(GetItemInfo) == "function" and GetItemInfo)
    local name, link, quality, _, _, _, _, _, _, icon = try(getInfo, id)
    return safeString(name), safeString(link), number(quality), icon
  end

  local function usableIcon(icon)
    if icon == nil or icon == QUESTION_MARK_ICON or icon == ns.ICON_FALLBACK then return nil end
    if type(icon) == "number" then return icon end
    return safeString(icon)
  end

  -- The item's icon: the instant lookup (it knows items never seen) first.
  function ns.itemIcon(itemId)
    local id = tonumber(itemId)
    if not id then return nil end
    local icon = usableIcon(try(ns.api("C_Item", "GetItemIconByID"), id))
      or usableIcon(try(GetItemIconByID, id))
    if icon then return icon end
    local instant = ns.api("C_Item", "GetItemInfoInstant") or (type(GetItemInfoInstant) == "function"
      and GetItemInfoInstant)
    local _, _, _, _, instantIcon = try(instant, id)
    icon = usableIcon(instantIcon)
    if icon then return icon end
    return usableIcon(select(4, ns.itemInfo(id)))
  end

  local function hexOf(value)
    if type(value) == "number" then return ns.QUALITY_HEX[floor(value)] end
    if type(value) ~= "string" then return nil end
    local byName = ns.QUALITY_BY_NAME[value:lower()]
    if byName then return ns.QUALITY_HEX[byName] end
    if value:match("^%x%x%x%x%x%x$") then return value:lower() end
    if value:match("^%x%x%x%x%x%x%x%x$") then return value:sub(3):lower() end
  end

  -- The item's quality colour from the client, else from the fallback (a
  -- quality number or name, six or eight hex digits), else white.
  function ns.qualityHex(itemId, fallback)
    local _, _, quality = ns.itemInfo(itemId)
    return (quality and ns.QUALITY_HEX[quality]) or hexOf(fallback) or "ffffff"
  end

  -- Item ids in bags 0 to 4, as a set.
  function ns.bagItemIds()
    local ids = {}
    local slots = ns.api("C_Container", "GetContainerNumSlots")
      or (type(GetContainerNumSlots) == "function" and GetContainerNumSlots)
    local itemId = ns.api("C_Container", "GetContainerItemID")
      or (type(GetContainerItemID) == "function" and GetContainerItemID)
    if not slots or not itemId then return ids end
    for bag = 0, 4 do
      for slot = 1, number(try(slots, bag), 0) do
        local id = tonumber((try(itemId, bag, slot)))
        if id then ids[id] = true end
      end
    end
    return ids
  end

  -- Item ids worn in the 17 equipment slots, as a set.
  function ns.equippedItemIds()
    local ids = {}
    for _, slot in ipairs(ns.INVENTORY_SLOTS) do
      local id = tonumber((try(GetInventoryItemID, "player", slot[1])))
      if id then ids[id] = true end
    end
    return ids
  end

  function ns.showItemTooltip(owner, itemId, link)
    if not GameTooltip then return end
    try(GameTooltip.SetOwner, GameTooltip, owner, "ANCHOR_RIGHT")
    local id = tonumber(itemId)
    if id then
      try(GameTooltip.SetHyperlink, GameTooltip, "item:" .. id)
    elseif safeString(link) then
      try(GameTooltip.SetHyperlink, GameTooltip, link)
    end
    try(GameTooltip.Show, GameTooltip)
  end

  -- Puts the item's link into the chat edit box (shift-click).
  function ns.linkToChat(itemId, link)
    link = safeString(link) or select(2, ns.itemInfo(itemId))
    if not link then return false end
    local insert = ns.api("ChatFrameUtil", "InsertLink")
      or (type(ChatEdit_InsertLink) == "function" and ChatEdit_InsertLink)
    if not insert then return false end
    try(insert, link)
    return true
  end
end

---------------------------------------------------------------------------
-- The wishlist (model 2): the web service holds the list; the addon keeps
-- local wishes and removals until a snapshot shows them.
---------------------------------------------------------------------------
do
  function ns.charKey(name)
    if type(name) ~= "string" then return nil end
    return name:lower()
  end
  local charKey = ns.charKey

  -- Priorities are 1 (highest) to 9; anything not a number counts as 1.
  function ns.clampPriority(value)
    local n = tonumber(value)
    if not n or n ~= n then return 1 end
    return min(9, max(1, floor(n)))
  end
  local clampPriority = ns.clampPriority

  -- A note trimmed and cut to 200 bytes; empty counts as none.
  function ns.normalizeNote(note)
    local text = ns.trim(note)
    if not text then return nil end
    return cutBytes(text, NOTE_BYTES)
  end
  local normalizeNote = ns.normalizeNote

  local function wishKey(character, itemId)
    return charKey(character) .. ":" .. tostring(itemId)
  end

  -- The newest "WISHLIST" snapshot per lower-cased character (the later of
  -- equals); the older ones leave the inbox.
  function ns.wishlistSnapshots()
    local newest = {}
    for _, item in ipairs(ns.inboxItems("WISHLIST")) do
      local who = charKey(item.payload.character)
      if who then
        local held = newest[who]
        if not held or number(item.receivedAt, 0) >= number(held.receivedAt, 0) then newest[who] = item end
      end
    end
    local items = ns.inbox().items
    for i = #items, 1, -1 do
      local item = items[i]
      if type(item) == "table" and item.kind == "WISHLIST" and type(item.payload) == "table" then
        local who = charKey(item.payload.character)
        if who and newest[who] ~= item then remove(items, i) end
      end
    end
    return newest
  end
  local snapshots = ns.wishlistSnapshots

  local function entries(snapshot)
    local list = snapshot and snapshot.payload.entries
    return type(list) == "table" and list or {}
  end

  local function snapshotEntry(snapshot, itemId, name)
    local id, lowerName = tonumber(itemId), type(name) == "string" and name:lower()
    for _, entry in ipairs(entries(snapshot)) do
      if type(entry) == "table" and id and tonumber(entry.itemId) == id then return entry end
    end
    if not lowerName then return nil end
    for _, entry in ipairs(entries(snapshot)) do
      if type(entry) == "table" and type(entry.itemName) == "string" and entry.itemName:lower() == lowerName then
        return entry
      end
    end
  end

  local function snapshotHasId(snapshot, itemId)
    local id = tonumber(itemId)
    for _, entry in ipairs(entries(snapshot)) do
      if type(entry) == "table" and id and tonumber(entry.itemId) == id then return true end
    end
    return false
  end

  -- Old wishlist data becomes pending wishes and removals, once.
  local function migrate(db, newest)
    local oldAdds, oldRemovals = db.wishlist, db.wishlistRemoved
    db.wishlist, db.wishlistRemoved = {}, {}
    local me, t = ns.playerName(), now()
    for _, entry in pairs(type(oldAdds) == "table" and oldAdds or {}) do
      local id = type(entry) == "table" and type(entry.itemId) == "number" and entry.itemId
      local character = id and (safeString(entry.character) or me)
      if character and not snapshotHasId(newest[charKey(character)], id) then
        db.wishlist[wishKey(character, id)] = {
          itemId = id, name = safeString(entry.name) or ("Item " .. id),
          priority = clampPriority(entry.priority), note = normalizeNote(entry.note),
          character = character, at = number(entry.addedAt, t),
        }
      end
    end
    for _, entry in pairs(type(oldRemovals) == "table" and oldRemovals or {}) do
      local id = type(entry) == "table" and tonumber(entry.itemId)
      local character = id and (safeString(entry.character) or me)
      local snapshot = character and newest[charKey(character)]
      if character and not (snapshot and not snapshotHasId(snapshot, id)) then
        db.wishlistRemoved[wishKey(character, id)] = {
          itemId = id, name = entry.name, character = character, removedAt = number(entry.removedAt, t),
        }
      end
    end
    db.wishlistModel = ns.WISHLIST_MODEL
  end

  -- Drops the pending wishes and removals that a snapshot confirms.
  function ns.reconcileWishlist()
    local db = ns.getDb()
    local newest = snapshots()
    if db.wishlistModel ~= ns.WISHLIST_MODEL then migrate(db, newest) end
    for key, wish in pairs(db.wishlist) do
      local snapshot = type(wish) == "table" and newest[charKey(wish.character)]
      local entry = snapshot and snapshotEntry(snapshot, wish.itemId, wish.name)
      if entry and clampPriority(entry.priority) == clampPriority(wish.priority)
        and normalizeNote(entry.note) == normalizeNote(wish.note) then
        db.wishlist[key] = nil
      end
    end
    for key, removal in pairs(db.wishlistRemoved) do
      local snapshot = type(removal) == "table" and newest[charKey(removal.character)]
      if snapshot and number(snapshot.syncedAt, 0) > number(removal.removedAt, 0)
        and not snapshotHasId(snapshot, removal.itemId) then
        db.wishlistRemoved[key] = nil
      end
    end
  end

  local function belongsTo(record, who)
    return type(record) == "table" and charKey(record.character) == who
  end

  -- The character's list: the snapshot's rows with the pending wishes laid
  -- over them and the pending removals left out, completed from the
  -- catalog, by priority then name.
  function ns.wishlistEntries(character)
    local db, who = ns.getDb(), charKey(character or ns.playerName())
    if not who then return {} end
    local rows, byId = {}, {}
    for _, entry in ipairs(entries(snapshots()[who])) do
      if type(entry) == "table" then
        local id = tonumber(entry.itemId)
        local row = {
          itemId = id, name = safeString(entry.itemName) or (id and ("Item " .. id)) or "Unknown item",
          priority = clampPriority(entry.priority), note = normalizeNote(entry.note),
          raid = entry.raid, boss = entry.boss,
        }
        rows[#rows + 1] = row
        if id then byId[id] = row end
      end
    end
    for _, wish in pairs(db.wishlist) do
      if belongsTo(wish, who) then
        local id = tonumber(wish.itemId)
        local row = id and byId[id]
        if not row then
          row = { itemId = id, name = wish.name or (id and ("Item " .. id)) or "Unknown item" }
          rows[#rows + 1] = row
          if id then byId[id] = row end
        end
        row.priority, row.note, row.pending = clampPriority(wish.priority), normalizeNote(wish.note), true
      end
    end
    for _, removal in pairs(db.wishlistRemoved) do
      local row = belongsTo(removal, who) and byId[tonumber(removal.itemId)]
      if row then row.removed = true end
    end
    local index, list = ns.catalogIndex(), {}
    for _, row in ipairs(rows) do
      if not row.removed then
        local known = row.itemId and index[row.itemId]
        if known then
          row.raid = row.raid or known.raid
          row.boss = row.boss or known.boss
          row.slot, row.quality = known.slot, known.quality
          row.raidOrder, row.bossOrder = known.raidOrder, known.bossOrder
        end
        list[#list + 1] = row
      end
    end
    sort(list, function(a, b)
      if a.priority ~= b.priority then return a.priority < b.priority end
      return tostring(a.name) < tostring(b.name)
    end)
    return list
  end

  function ns.pendingWishCount(character)
    local db, who = ns.getDb(), charKey(character or ns.playerName())
    local count = 0
    for _, wish in pairs(db.wishlist) do
      if belongsTo(wish, who) then count = count + 1 end
    end
    for _, removal in pairs(db.wishlistRemoved) do
      if belongsTo(removal, who) then count = count + 1 end
    end
    return count
  end

  -- Stores a local wish of the player; answers the stored wish.
  function ns.saveWish(itemId, name, priority, note)
    local me, id = ns.playerName(), tonumber(itemId)
    if not me or not id then return nil end
    local db, key = ns.getDb(), wishKey(me, id)
    local wish = {
      itemId = id, name = safeString(name) or ("Item " .. id), priority = clampPriority(priority),
      note = normalizeNote(note), character = me, at = now(),
    }
    db.wishlist[key] = wish
    db.wishlistRemoved[key] = nil
    ns.reconcileWishlist()
    return wish
  end

  -- Stores a local removal of the player's wish.
  function ns.removeWish(itemId, name)
    local me, id = ns.playerName(), tonumber(itemId)
    if not me or not id then return nil end
    local db, key = ns.getDb(), wishKey(me, id)
    db.wishlist[key] = nil
    db.wishlistRemoved[key] = {
      itemId = id, name = safeString(name) or ("Item " .. id), character = me, removedAt = now(),
    }
    return db.wishlistRemoved[key]
  end

  -- The line a page says after a wishlist edit.
  function ns.wishChangeText(what)
    return what .. "  /reload, then sync the Companion to send it."
  end

  -- Whether the player has any wish data at all (for the status page).
  function ns.hasWishData()
    local db = ns.getDb()
    return next(db.wishlist) ~= nil or next(db.wishlistRemoved) ~= nil or next(snapshots()) ~= nil
  end
end

---------------------------------------------------------------------------
-- Best-in-slot lists
---------------------------------------------------------------------------
do
  -- The player's "BIS" items (character equal to the lower-cased name, or
  -- without one a title starting with the name), else every list.
  function ns.bisLists()
    local all, mine = ns.inboxItems("BIS"), {}
    local me = ns.playerName()
    local lower = me and me:lower()
    for _, item in ipairs(all) do
      local payload = item.payload
      local character = type(payload.character) == "string" and payload.character:lower()
      if lower and (character == lower or (not character and type(payload.title) == "string"
        and payload.title:sub(1, #me) == me)) then
        mine[#mine + 1] = item
      end
    end
    if #mine > 0 then return mine end
    return all
  end

  -- "EQUIPPED", "BAGS", "LOOTED" or "MISSING" for one list entry.
  function ns.bisState(entry, worn, bags)
    local id = tonumber(entry.itemId)
    if id and worn[id] then return "EQUIPPED" end
    if id and bags[id] then return "BAGS" end
    if entry.acquired then return "LOOTED" end
    return "MISSING"
  end

  -- Have and total of a list (the first list without one).
  function ns.bisProgress(item)
    item = item or ns.bisLists()[1]
    if not item then return 0, 0 end
    local worn, bags = ns.equippedItemIds(), ns.bagItemIds()
    local have, total = 0, 0
    for _, entry in ipairs(type(item.payload.entries) == "table" and item.payload.entries or {}) do
      if type(entry) == "table" then
        total = total + 1
        if ns.bisState(entry, worn, bags) ~= "MISSING" then have = have + 1 end
      end
    end
    return have, total
  end
end

---------------------------------------------------------------------------
-- Opening the pages fed by the inbox
---------------------------------------------------------------------------

-- Opens the assignments page; `filter` selects, once, the first boss block
-- whose name contains it (case-insensitive).
function ns.showAssignments(filter)
  ns.assignmentFilter = safeString(filter)
  ns.openPage("assignments")
end

function ns.showWishlist()
  ns.openPage("wishlist")
end

function ns.showBis()
  ns.openPage("bis")
end
