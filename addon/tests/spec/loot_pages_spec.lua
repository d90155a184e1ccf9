local Games = require("games")

local EPOCH = 1718000000
local HOUR = 3600

local function catalog(raids)
  return { id = "cat", kind = "CATALOG", receivedAt = 1, payload = { raids = raids } }
end

local function snapshot(entries)
  return { id = "w1", kind = "WISHLIST", receivedAt = 1, payload = { character = "ann", entries = entries } }
end

local MC = { name = "Molten Core", shortName = "MC", size = 40, bosses = {
  { name = "Lucifron", items = { { itemId = 16800, itemName = "Arcanist Boots", slot = "FEET", quality = 4 } } },
  { name = "Ragnaros", items = { { itemId = 17076, itemName = "Bonereaver's Edge", quality = 4 } } },
} }

local function loggedIn(items, change)
  return Games.loggedIn(function(f)
    f.data = { receivedAt = EPOCH - HOUR, items = items }
    if change then change(f) end
  end)
end

local function rowTexts(rows, field)
  local list = {}
  for _, row in ipairs(rows) do list[#list + 1] = row[field or "text"] or (row.entry and row.entry.name) or row.name end
  return list
end

describe("the wishlist page", function()
  it("says whether edits wait for the companion", function()
    local cases = {
      { {}, {}, "Not synced yet - run the Companion app, then /reload." },
      { { snapshot({}) }, {}, "In sync with the guild website · synced 60m ago" },
      { { snapshot({}) }, { 1 }, "1 change waiting - /reload, then sync the Companion." },
      { { snapshot({}) }, { 1, 2 }, "2 changes waiting - /reload, then sync the Companion." },
    }
    for _, case in ipairs(cases) do
      local game = loggedIn(case[1])
      for _, id in ipairs(case[2]) do game.ns.saveWish(id, "Item " .. id, 1) end
      game:slash("/zw wishlist")
      assert.equal(case[3], game.ns.pages.wishlist.meta:GetText())
    end
  end)

  it("groups my wishes by raid in catalog order, other items last", function()
    local game = loggedIn({ catalog({ MC }), snapshot({
      { itemId = 17076, itemName = "Bonereaver's Edge", priority = 2 }, { itemId = 5, itemName = "Trinket", priority = 1 },
      { itemId = 16800, itemName = "Arcanist Boots", priority = 3 } }) })
    local rows = game.ns.Wishlist.mineRows()
    assert.same({ "Molten Core", "Lucifron", "Arcanist Boots", "Ragnaros", "Bonereaver's Edge", "Other items",
      "Trinket" }, rowTexts(rows))
  end)

  it("adds a shift-clicked link from the add box at P1 and says what to do next", function()
    local game = loggedIn({ catalog({ MC }) })
    game:slash("/zw wishlist")
    local box = game.ns.pages.wishlist.addBox
    box:SetFocus()
    game.env.ChatEdit_InsertLink("|cffa335ee|Hitem:16800::::::::60:::::|h[Arcanist Boots]|h|r")
    box._scripts.OnEnterPressed(box)
    local wish = game:db().wishlist["ann:16800"]
    assert.same({ 16800, "Arcanist Boots", 1 }, { wish.itemId, wish.name, wish.priority })
    assert.equal("Added Arcanist Boots at P1.  /reload, then sync the Companion to send it.",
      game.ns.toasts()[1].text:GetText())
  end)

  it("keeps an open note editor and its text while late item data redraws the page", function()
    -- Both items from one boss, so a priority change reorders them.
    local raid = { name = "Molten Core", size = 40, bosses = { { name = "Ragnaros", items = {
      { itemId = 16800, itemName = "Arcanist Boots" }, { itemId = 17076, itemName = "Bonereaver's Edge" } } } } }
    local game = loggedIn({ catalog({ raid }), snapshot({
      { itemId = 16800, itemName = "Arcanist Boots", priority = 1 },
      { itemId = 17076, itemName = "Bonereaver's Edge", priority = 2 } }) }, function(f)
      -- Neither item is in the client's cache; the server answers them in
      -- the other order, the second a second after the page opens.
      f.items = { [16800] = { name = "Arcanist Boots", quality = 4, cached = false, delay = 1.1 },
        [17076] = { name = "Bonereaver's Edge", quality = 4, cached = false, delay = 0.5 } }
    end)
    game:slash("/zw wishlist")
    local row = game.ns.pages.wishlist.list.pools.wish[2]
    assert.equal("Bonereaver's Edge", row.entry.name)
    row.noteButton:Click()
    local editor = game.ns.noteEditor()
    editor.input:Type("after Rag")
    game:advance(2)
    assert.is_true(editor:IsShown())
    assert.equal("after Rag", editor.input:GetText())
    editor.input._scripts.OnEnterPressed(editor.input)
    assert.equal("after Rag", game:db().wishlist["ann:17076"].note)
    assert.is_nil(game:db().wishlist["ann:16800"])
    -- Rows reorder under an open editor: the note still goes to its wish,
    -- which keeps the priority it was given meanwhile.
    local pool = game.ns.pages.wishlist.list.pools.wish
    pool[1].noteButton:Click()
    editor.input:Type("boots first")
    pool[1].down:Click()
    pool[1].down:Click()
    assert.equal("Bonereaver's Edge", pool[1].entry.name)
    assert.is_true(editor:IsShown())
    editor.input._scripts.OnEnterPressed(editor.input)
    assert.same({ 3, "boots first" }, { game:db().wishlist["ann:16800"].priority, game:db().wishlist["ann:16800"].note })
    assert.equal("after Rag", game:db().wishlist["ann:17076"].note)
    -- Going to another page still closes it.
    game.ns.pages.wishlist.list.pools.wish[1].noteButton:Click()
    assert.is_true(editor:IsShown())
    game:slash("/zw bis")
    assert.is_false(editor:IsShown())
  end)

  it("moves a wish's priority with the arrows and keeps it between 1 and 9", function()
    local game = loggedIn({ catalog({ MC }), snapshot({ { itemId = 16800, itemName = "Arcanist Boots", priority = 2 } }) })
    game:slash("/zw wishlist")
    local row = game.ns.pages.wishlist.list.pools.wish[1]
    row.up:Click()
    assert.equal(1, game:db().wishlist["ann:16800"].priority)
    assert.equal("Arcanist Boots set to P1.  /reload, then sync the Companion to send it.",
      game.ns.toasts()[#game.ns.toasts()].text:GetText())
    row = game.ns.pages.wishlist.list.pools.wish[1]
    assert.is_false(row.up:IsEnabled())
  end)

  it("switches to the browser while typing a search, capped at 80 drops", function()
    local many = {}
    for i = 1, 120 do many[i] = { itemId = 20000 + i, itemName = "Ring of Testing " .. i } end
    local game = loggedIn({ catalog({ MC, { name = "Vault", size = 40, bosses = { { name = "Keeper", items = many } } } }) })
    game:slash("/zw wishlist")
    local page = game.ns.pages.wishlist
    page.search:Type("RING OF")
    assert.equal("browse", game:db().settings.wishlistView.tab)
    local shown = 0
    for _, row in ipairs(page.list.pools.item) do if row:IsShown() then shown = shown + 1 end end
    assert.equal(80, shown)
    assert.equal(80, #game.ns.Wishlist.searchRows("ring of"))
  end)

  it("browses raids first and dungeons by level, and toggles a wish by clicking a drop", function()
    local game = loggedIn({ catalog({ { name = "Deadmines", size = 5, minLevel = 17, bosses = {} },
      { name = "Stratholme", size = 5, minLevel = 58, bosses = {} }, { name = "Scarlet", size = 5, minLevel = 30 }, MC }) })
    local names = {}
    for i, instance in ipairs(game.ns.Wishlist.instances()) do names[i] = instance.name end
    assert.same({ "Molten Core", "Deadmines", "Scarlet", "Stratholme" }, names)
    local drop = game.ns.Wishlist.browseRows(MC)[2]
    assert.equal("+ Add", drop.right)
    drop.onClick()
    assert.equal(1, game:db().wishlist["ann:16800"].priority)
    game.ns.Wishlist.browseRows(MC)[2].onClick()
    assert.is_nil(game:db().wishlist["ann:16800"])
    assert.is_table(game:db().wishlistRemoved["ann:16800"])
  end)
end)

describe("the best-in-slot page", function()
  it("lists missing entries first and counts what is collected", function()
    local game = loggedIn({ { id = "b", kind = "BIS", payload = { character = "ann", entries = {
      { itemId = 16900, itemName = "Stormrage Cover", slot = "HEAD" }, { itemId = 2, itemName = "Missing Ring" },
      { itemId = 3, itemName = "Looted Cloak", acquired = true } } } } })
    game:slash("/zw bis")
    local rows = game.ns.bisRows()
    assert.same({ "Missing", "Missing Ring", "Collected", "Stormrage Cover", "Looted Cloak" }, rowTexts(rows))
    assert.same({ "MISSING", "EQUIPPED", "LOOTED" }, { rows[2].right, rows[4].right, rows[5].right })
    assert.equal("2 / 3 collected", game.ns.pages.bis.meta:GetText())
    assert.equal("2/3", game.ns.badges.bis)
  end)
end)

describe("the raid history page", function()
  local function history(raidAt)
    return { id = "h", kind = "LOOT_HISTORY", receivedAt = 1, payload = { raids = {
      { eventId = "e1", title = "Molten Core", at = raidAt, bosses = { { name = "Lucifron", killedAt = raidAt, items = {
        { itemId = 1, itemName = "Mine", winner = "Ann", winnerClass = "Druid", reason = "COUNCIL" },
        { itemId = 2, itemName = "Theirs", winner = "Bo", winnerClass = "Warrior", reason = "FREE_ROLL" },
        { itemId = 3, itemName = "Nobody's" } } } } },
    } } }
  end

  it("filters to this account's wins and says who won otherwise", function()
    local game = loggedIn({ history(EPOCH - 3 * 86400) })
    local all = game.ns.History.rows(false)
    assert.same({ "Molten Core", "Mine", "Theirs", "Nobody's" }, rowTexts({ all[1], all[3], all[4], all[5] }, "title"))
    assert.equal("|cffc69b6dBo|r  ·  Free roll", all[4].detail)
    assert.equal("not handed out", all[5].detail)
    assert.equal("|cffff7c0aAnn|r", all[3].detail)
    local mine = game.ns.History.rows(true)
    assert.equal(3, #mine)
  end)

  it("names each award reason as the loot page does", function()
    local cases = { { "DISENCHANT", "Disenchant" }, { "BANK", "Guild bank" }, { "FREE_ROLL", "Free roll" },
      { "OFFSPEC", "OFFSPEC" } }
    for _, case in ipairs(cases) do
      local item = history(EPOCH - 86400)
      item.payload.raids[1].bosses[1].items[2].reason = case[1]
      local game = loggedIn({ item })
      assert.equal("|cffc69b6dBo|r  ·  " .. case[2], game.ns.History.rows(false)[4].detail, case[1])
    end
  end)

  it("shows tonight's own drops on top until the history holds tonight's raid", function()
    local drops = { d1 = { dropId = "d1", at = EPOCH - 2 * HOUR, itemId = 9, itemName = "Fresh Drop" },
      d0 = { dropId = "d0", at = EPOCH - 20 * HOUR, itemId = 8, itemName = "Old Drop" } }
    local cases = { { EPOCH - 3 * 86400, true }, { EPOCH - HOUR, false } }
    for _, case in ipairs(cases) do
      local game = loggedIn({ history(case[1]) }, function(f) f.db = { drops = drops } end)
      local rows = game.ns.History.rows(false)
      assert.equal(case[2], rows[1].text == "Tonight")
      if case[2] then
        assert.same({ "not synced yet", "Fresh Drop" }, { rows[1].meta, rows[2].name })
        assert.equal("Molten Core", rows[3].title)
      end
    end
  end)
end)

describe("item data arriving late", function()
  it("redraws the open best-in-slot page once per burst of item answers", function()
    local game = loggedIn({ { id = "b", kind = "BIS", payload = { character = "ann", entries = {
      { itemId = 30001 }, { itemId = 30002 }, { itemId = 30003 } } } } }, function(f)
      f.items = {}
      for i = 1, 3 do f.items[30000 + i] = { name = "Late " .. i, quality = 4, cached = false } end
    end)
    game:slash("/zw bis")
    local row = game.ns.pages.bis.list.pools.item[1]
    assert.equal("ffffff", game.ns.qualityHex(30001))
    local original, redraws = game.ns.refreshers.bis, 0
    game.ns.refreshers.bis = function(page)
      redraws = redraws + 1
      return original(page)
    end
    game:advance(1)
    assert.equal(1, redraws)
    assert.same({ 0xa3 / 255, 0x35 / 255, 0xee / 255 }, { row.name._textColor[1], row.name._textColor[2],
      row.name._textColor[3] })
  end)
end)
