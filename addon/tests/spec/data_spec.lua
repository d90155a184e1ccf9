local Games = require("games")

local EPOCH = 1718000000
local DAY = 86400

local function plan(id, planId, receivedAt, extra)
  local item = { id = id, kind = "ASSIGNMENTS", receivedAt = receivedAt,
    payload = { plan = { id = planId, blocks = {} }, event = { title = "Molten Core" } } }
  for k, v in pairs(extra or {}) do item.payload[k] = v end
  return item
end

local function ids(items)
  local list = {}
  for i, item in ipairs(items) do list[i] = item.id end
  return list
end

-- Logged in with `data` as the data addon's table and `db` as saved data.
local function withData(data, db)
  return Games.loggedIn(function(f)
    f.data = data
    f.db = db
  end)
end

describe("merging the data file", function()
  it("adds new items, replaces updated ones, stamps them and logs what was new", function()
    local game = withData({ receivedAt = EPOCH - 60, items = {
      { id = "b1", kind = "BIS", receivedAt = 5, payload = { title = "new" } },
      { id = "a1", kind = "BIS", receivedAt = 9, payload = { title = "updated" } },
      "not a table", { kind = "BIS", payload = {} },
    } }, { inbox = { items = { { id = "a1", kind = "BIS", receivedAt = 1, payload = { title = "old" } } } } })
    local db = game:db()
    assert.same({ "a1", "b1" }, ids(db.inbox.items))
    assert.equal("updated", db.inbox.items[1].payload.title)
    assert.equal(EPOCH - 60, db.inbox.items[2].syncedAt)
    assert.equal(EPOCH - 60, db.dataFileAt)
    assert.equal(EPOCH, db.inbox.receivedAt)
    assert.truthy(table.concat(game:logTexts(), "\n"):find("data file: 1 new, 1 updated", 1, true))
  end)

  it("ignores a missing, malformed or empty data file", function()
    for _, data in ipairs({ false, "text", { receivedAt = 0 }, { receivedAt = 5, items = {} } }) do
      local game = withData(data or nil)
      assert.same({}, game:db().inbox and game:db().inbox.items or {})
    end
  end)

  it("removes every | from delivered text and cuts texts to 500 bytes, down to 12 tables", function()
    local deep = {}
    local node = deep
    for _ = 1, 13 do
      node.next = { text = "|cffff0000deep|r" }
      node = node.next
    end
    local game = withData({ receivedAt = EPOCH, items = {
      { id = "x", kind = "BIS", payload = { title = "|cffff0000Red|r |Hitem:1|h[x]|h", long = ("é"):rep(300),
        deep = deep } },
    } })
    local payload = game:db().inbox.items[1].payload
    assert.equal("cffff0000Redr Hitem:1h[x]h", payload.title)
    assert.is_true(#payload.long <= 500 and #payload.long >= 499)
    assert.is_truthy(payload.long:match("^[\128-\255]*$") and #payload.long % 2 == 0)
    -- the item is table 1, its payload 2, `deep` 3
    local depth, walk = 3, payload.deep
    while walk.next do
      walk, depth = walk.next, depth + 1
      local expected = depth <= 12 and "cffff0000deepr" or "|cffff0000deep|r"
      assert.equal(expected, walk.text, "table " .. depth)
    end
  end)
end)

describe("pruning the inbox", function()
  it("keeps only the newer revision of a plan delivered twice in one file, in either order", function()
    local orders = {
      { plan("rev2", "p1", 200), plan("rev1", "p1", 100), plan("other", "p2", 50) },
      { plan("rev1", "p1", 100), plan("rev2", "p1", 200), plan("other", "p2", 50) },
    }
    for _, items in ipairs(orders) do
      local game = withData({ receivedAt = EPOCH, items = items }):reload()
      assert.same({ "rev2", "other" }, ids(game:db().inbox.items))
    end
  end)

  it("keeps acks of items still in the inbox however old and expires others after 30 days", function()
    local game = withData(nil, {
      inbox = { items = { plan("kept", "p1", 1) } },
      acks = { kept = 1, gone31 = EPOCH - 31 * DAY, gone29 = EPOCH - 29 * DAY, bad = "x" },
    })
    local acks = game:db().acks
    assert.same({ kept = 1, gone29 = EPOCH - 29 * DAY }, acks)
  end)
end)

describe("items of which only one counts", function()
  it("keeps the newest raid roster and drops the others", function()
    local game = withData({ receivedAt = EPOCH, items = {
      { id = "r1", kind = "RAID_NIGHT", receivedAt = 10, payload = { roster = {} } },
      { id = "r2", kind = "RAID_NIGHT", receivedAt = 30, payload = { roster = {} } },
      { id = "r3", kind = "RAID_NIGHT", receivedAt = 30, payload = { roster = {} } },
    } })
    assert.equal("r2", game.ns.newestItem("RAID_NIGHT").id)
    assert.same({ "r2" }, ids(game:db().inbox.items))
  end)
end)

describe("acknowledging assignments", function()
  it("records every plan as seen through /zw assignments", function()
    local game = withData({ receivedAt = EPOCH, items = {
      plan("a1", "p1", 1), plan("a2", "p2", 1), { id = "b", kind = "BIS", payload = {} },
    } })
    game:slash("/zw assignments")
    assert.same({ a1 = EPOCH, a2 = EPOCH }, game:db().acks)
  end)
end)

describe("the catalog", function()
  local catalog = { id = "c", kind = "CATALOG", payload = { raids = {
    { name = "Molten Core", bosses = {
      { name = "Lucifron", items = { { itemId = 16800, itemName = "Arcanist Boots", slot = "FEET", quality = 4 } } },
      { name = "Magmadar", items = { { itemId = "16800", itemName = "Again" }, { itemId = 17065 } } },
    } },
    { name = "Molten Core", bosses = {} },
    { name = "Onyxia's Lair", bosses = { { name = "Onyxia", items = { { itemId = 18205 } } } } },
  } } }

  it("lists instances once and indexes every item at its first place", function()
    local game = withData({ receivedAt = EPOCH, items = { { id = "e", kind = "CATALOG", payload = { raids = {} } },
      catalog } })
    local ns = game.ns
    local names = {}
    for i, raid in ipairs(ns.catalogRaids()) do names[i] = raid.name end
    assert.same({ "Molten Core", "Onyxia's Lair" }, names)
    local index = ns.catalogIndex()
    assert.same({ raid = "Molten Core", boss = "Lucifron", slot = "FEET", quality = 4, name = "Arcanist Boots",
      raidOrder = 1, bossOrder = 1 }, index[16800])
    assert.same({ "Magmadar", 1, 2 }, { index[17065].boss, index[17065].raidOrder, index[17065].bossOrder })
    assert.equal(2, index[18205].raidOrder)
  end)
end)

describe("the wishlist", function()
  local function snapshot(id, receivedAt, entries)
    return { id = id, kind = "WISHLIST", receivedAt = receivedAt, payload = { character = "ann", entries = entries } }
  end

  -- Ann's game after a wish edit, then a data file with `entries`.
  local function afterSync(edit, entries, syncedAt)
    local game = withData({ receivedAt = EPOCH - DAY, items = { snapshot("w1", 1, {
      { itemId = 19019, itemName = "Thunderfury", priority = 2 } }) } })
    edit(game.ns)
    game.fixture.data = { receivedAt = syncedAt or game:unixTime() + 10, items = { snapshot("w2", 2, entries) } }
    game:advance(20)
    return game:reload()
  end

  local function row(ns, itemId)
    for _, entry in ipairs(ns.wishlistEntries("Ann")) do
      if entry.itemId == itemId then return entry end
    end
  end

  it("drops a wish once the snapshot has it with the same priority and note", function()
    local game = afterSync(function(ns) ns.saveWish(18205, "Eskhandar's Collar", 3, "  for tanking  ") end, {
      { itemId = 19019, itemName = "Thunderfury", priority = 2 },
      { itemId = 18205, itemName = "Eskhandar's Collar", priority = 3, note = "for tanking" },
    })
    assert.same({}, game:db().wishlist)
    local kept = row(game.ns, 18205)
    assert.same({ 3, "for tanking" }, { kept.priority, kept.note })
    assert.is_nil(kept.pending)
  end)

  it("keeps a wish pending while the snapshot shows another priority, showing the local one", function()
    local game = afterSync(function(ns) ns.saveWish(19019, "Thunderfury", 1) end, {
      { itemId = 19019, itemName = "Thunderfury", priority = 2 } })
    assert.equal(1, game.ns.pendingWishCount("Ann"))
    local pending = row(game.ns, 19019)
    assert.same({ 1, true }, { pending.priority, pending.pending })
  end)

  it("matches a wish by name when the catalog's item id changed", function()
    local game = afterSync(function(ns) ns.saveWish(19019, "Thunderfury", 2) end, {
      { itemId = 99999, itemName = "thunderfury", priority = 2 } })
    assert.same({}, game:db().wishlist)
  end)

  it("keeps a removal made after the last snapshot pending though the snapshot still lists the item", function()
    local game = withData({ receivedAt = EPOCH - DAY, items = { snapshot("w1", 1, {
      { itemId = 19019, itemName = "Thunderfury", priority = 2 } }) } })
    game.ns.removeWish(19019, "Thunderfury")
    game = game:reload()
    assert.equal(1, game.ns.pendingWishCount("Ann"))
    assert.is_nil(row(game.ns, 19019))
  end)

  it("drops a removal once a later snapshot no longer lists the item", function()
    local game = afterSync(function(ns) ns.removeWish(19019, "Thunderfury") end, {})
    assert.same({}, game:db().wishlistRemoved)
  end)

  it("migrates old wishlist data once", function()
    local game = withData({ receivedAt = EPOCH, items = { snapshot("w1", 1, {
      { itemId = 1, itemName = "Held", priority = 1 } }) } }, {
      wishlist = { { itemId = 1, name = "Held" }, { itemId = 2, priority = 12, note = " x ", addedAt = 5 },
        { itemId = "bad" } },
      wishlistRemoved = { { itemId = 1, character = "Ann", removedAt = 7 }, { itemId = 3 } },
    })
    local db = game:db()
    assert.equal(2, db.wishlistModel)
    assert.same({ ["ann:2"] = { itemId = 2, name = "Item 2", priority = 9, note = "x", character = "Ann", at = 5 } },
      db.wishlist)
    assert.same({ "ann:1" }, (function()
      local keys = {}
      for key in pairs(db.wishlistRemoved) do keys[#keys + 1] = key end
      return keys
    end)())
  end)

  it("clamps priorities and normalizes notes", function()
    local _, ns = Games.loaded()
    local cases = { { 0, 1 }, { 1, 1 }, { 4.7, 4 }, { 9, 9 }, { 12, 9 }, { "3", 3 }, { "x", 1 }, { nil, 1 } }
    for _, case in ipairs(cases) do assert.equal(case[2], ns.clampPriority(case[1]), tostring(case[1])) end
    assert.is_nil(ns.normalizeNote("   "))
    assert.equal(200, #ns.normalizeNote(("a"):rep(300)))
  end)
end)

describe("item facts", function()
  it("takes the quality colour from the client, else from the fallback, else white", function()
    local _, ns = Games.loaded(function(f) f.items = { [19019] = { name = "Thunderfury", quality = 5 } } end)
    local cases = {
      { 19019, nil, "ff8000" }, { 1, 4, "a335ee" }, { 1, "Epic", "a335ee" }, { 1, "1EFF00", "1eff00" },
      { 1, "ff0070dd", "0070dd" }, { 1, "nonsense", "ffffff" }, { nil, nil, "ffffff" },
    }
    for _, case in ipairs(cases) do
      assert.equal(case[3], ns.qualityHex(case[1], case[2]), tostring(case[2]))
    end
  end)

  it("counts the question-mark icon as no icon", function()
    local _, ns = Games.loaded(function(f) f.items = { [1] = { name = "A", icon = 135000 }, [2] = { name = "B" } } end)
    assert.equal(135000, ns.itemIcon(1))
    assert.is_nil(ns.itemIcon(2))
  end)

  it("tells worn, carried, looted and missing best-in-slot entries apart", function()
    local game, ns = Games.loaded(function(f)
      f.bags = { [0] = { 22000 } }
      f.data = { receivedAt = EPOCH, items = { { id = "b", kind = "BIS", payload = { character = "ann", entries = {
        { itemId = 16900 }, { itemId = 22000 }, { itemId = 1, acquired = true }, { itemId = 2 } } } } } }
    end)
    game:fire("PLAYER_ENTERING_WORLD", true, false)
    local worn, bags = ns.equippedItemIds(), ns.bagItemIds()
    local states = {}
    for i, entry in ipairs(ns.bisLists()[1].payload.entries) do states[i] = ns.bisState(entry, worn, bags) end
    assert.same({ "EQUIPPED", "BAGS", "LOOTED", "MISSING" }, states)
    assert.same({ 3, 4 }, { ns.bisProgress() })
  end)
end)
