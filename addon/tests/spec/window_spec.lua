local Games = require("games")

local function opened(change)
  local game = Games.loggedIn(change)
  game:slash("/zw")
  return game, game.ns, game.ns.mainFrame
end

describe("the main window", function()
  it("opens at the saved size, kept between the minimum and the maximum", function()
    local cases = {
      { nil, 1000, 680 }, { { w = 500, h = 300 }, 820, 520 }, { { w = 1200, h = 800 }, 1200, 800 },
      { { w = 4000, h = 3000 }, 1800, 1200 }, { { w = "x" }, 1000, 680 },
    }
    for _, case in ipairs(cases) do
      local _, _, frame = opened(function(f) f.db = { settings = { windowSize = { main = case[1] } } } end)
      assert.same({ case[2], case[3] }, { frame:GetWidth(), frame:GetHeight() }, tostring(case[1] and case[1].w))
    end
  end)

  it("restores its saved position and saves where it was dragged", function()
    local game, _, frame = opened(function(f) f.db = { settings = { windowPos = { main = { x = 40, y = 900 } } } } end)
    assert.same({ "TOPLEFT", game.env.UIParent, "BOTTOMLEFT", 40, 900 }, { frame:GetPoint(1) })
    frame._left, frame._top = 120, 700
    frame._scripts.OnDragStop(frame)
    assert.same({ x = 120, y = 700 }, game:db().settings.windowPos.main)
  end)

  it("opens an unknown page as assignments and remembers the last page", function()
    local game, ns, frame = opened()
    ns.openMain("frobnicate")
    assert.equal("assignments", frame.activePage)
    ns.openMain("history")
    frame:Hide()
    game = game:reload()
    game:slash("/zw")
    assert.equal("history", game.ns.mainFrame.activePage)
    assert.is_true(game.ns.pages.history:IsShown())
    assert.is_false(game.ns.pages.assignments:IsShown())
  end)

  it("stays usable when a page's refresher fails, and says where to look", function()
    local game, ns, frame = opened()
    ns.refreshers.bis = function() error("bad list") end
    ns.openMain("bis")
    assert.truthy(game:logTexts()[1]:find("^page bis failed: .*bad list"))
    assert.is_true(game:said("the bis page hit an error - see /zw log."))
    ns.openMain("log")
    assert.equal("log", frame.activePage)
    assert.is_true(frame:IsShown())
  end)

  it("closes on Esc, after Esc has left a focused input", function()
    local game, ns, frame = opened()
    ns.openMain("wishlist")
    local box = ns.makeInput(ns.pages.wishlist.body, 100, 20)
    box:SetFocus()
    game:pressEscape()
    assert.is_true(frame:IsShown())
    assert.is_false(box:HasFocus())
    game:pressEscape()
    assert.is_false(frame:IsShown())
  end)

  it("saves its size on release and re-renders at most every 0.05 seconds while resizing", function()
    local game, ns, frame = opened()
    local renders = 0
    ns.refreshers.assignments = function() renders = renders + 1 end
    for i = 1, 10 do frame:SetSize(1000 + i, 700) end
    assert.equal(0, renders)
    game:advance(0.05)
    assert.equal(1, renders)
    frame:SetSize(600, 400)
    frame.grip._scripts.OnMouseUp(frame.grip)
    assert.same({ w = 820, h = 520 }, game:db().settings.windowSize.main)
  end)

  it("fills the status bar from the data file's age", function()
    local cases = { { nil, "Not synced with the Companion yet" }, { -7200, "Companion synced 2h ago" },
      { -3 * 86400, "Companion synced 3d ago" } }
    for _, case in ipairs(cases) do
      local _, _, frame = opened(function(f)
        f.data = case[1] and { receivedAt = f.epoch + case[1], items = {} } or nil
      end)
      assert.equal(case[2], frame.statusBar.text:GetText())
    end
  end)
end)

describe("the list renderer", function()
  local function rows(kind, n)
    local list = {}
    for i = 1, n do list[i] = { kind = kind, text = "row " .. i, name = "Item " .. i } end
    return list
  end

  local function framesOf(game)
    return #game.frames
  end

  it("creates frames only for extra rows and hides the surplus", function()
    local game, ns = opened()
    local list = ns.createList(ns.pages.log.body)
    ns.renderList(list, rows("item", 3), 400)
    local before = framesOf(game)
    ns.renderList(list, rows("item", 5), 400)
    assert.equal(2, #list.pools.item - 3)
    local grown = framesOf(game) - before
    ns.renderList(list, rows("item", 5), 400)
    assert.equal(before + grown, framesOf(game))
    ns.renderList(list, rows("item", 2), 400)
    local shown = 0
    for _, f in ipairs(list.pools.item) do if f:IsShown() then shown = shown + 1 end end
    assert.equal(2, shown)
  end)

  it("skips unknown kinds, stacks rows with their heights and gaps, and alternates stripes", function()
    local _, ns = opened()
    local list = ns.createList(ns.pages.log.body)
    ns.renderList(list, {
      { kind = "section", text = "Molten Core" }, { kind = "nonsense" }, { kind = "item", itemId = 1 },
      { kind = "item", itemId = 2 }, { kind = "spacer", height = 10 }, { kind = "item", itemId = 3 },
    }, 300)
    local items = list.pools.item
    assert.same({ 0, 34, 74, 124 }, {
      -select(5, list.pools.section[1]:GetPoint(1)), -select(5, items[1]:GetPoint(1)),
      -select(5, items[2]:GetPoint(1)), -select(5, items[3]:GetPoint(1)),
    })
    assert.equal("MOLTEN CORE", list.pools.section[1].title:GetText())
    assert.equal(290, items[1]:GetWidth())
    assert.are_not.same(items[1].stripe._color, items[2].stripe._color)
    assert.same(items[1].stripe._color, items[3].stripe._color)
    assert.equal(164 + 4, list.contentHeight)
  end)

  it("shows the thumb only for content taller than the view and scrolls 48 pixels a step", function()
    local _, ns = opened()
    local list = ns.createList(ns.pages.log.body)
    list.scroll:SetHeight(200)
    ns.renderList(list, rows("item", 3), 400)
    assert.is_false(list.thumb:IsShown())
    ns.renderList(list, rows("item", 20), 400)
    assert.is_true(list.thumb:IsShown())
    assert.is_true(list.thumb:GetHeight() >= 24)
    list._scripts.OnMouseWheel(list, -1)
    assert.equal(48, list.scroll:GetVerticalScroll())
    ns.renderList(list, rows("item", 20), 400, true)
    assert.equal(0, list.scroll:GetVerticalScroll())
  end)

  it("links an item into chat on shift-click", function()
    local game, ns = opened(function(f) f.items = { [19019] = { name = "Thunderfury", quality = 5 } } end)
    local list = ns.createList(ns.pages.log.body)
    ns.renderList(list, { { kind = "item", itemId = 19019, name = "Thunderfury" } }, 400)
    local row = list.pools.item[1]
    assert.same({ 1, 0x80 / 255, 0 }, { row.name._textColor[1], row.name._textColor[2], row.name._textColor[3] })
    game.shiftDown = true
    row:Click()
    assert.truthy(game.insertedLinks[1]:find("[Thunderfury]", 1, true))
  end)
end)

describe("toasts and tweens", function()
  it("keeps at most three toasts, pauses while hovered and closes after the pointer leaves", function()
    local game, ns = opened()
    ns.toast("one", "ok")
    ns.toast("two")
    ns.toast("three", "error")
    ns.toast("four")
    local texts = {}
    for i, toast in ipairs(ns.toasts()) do texts[i] = toast.text:GetText() end
    assert.same({ "two", "three", "four" }, texts)
    local hovered = ns.toasts()[1]
    hovered._scripts.OnEnter(hovered)
    game:advance(5)
    assert.is_true(hovered:IsShown())
    assert.equal(2, #ns.toasts())
    -- the error toast stays 6 seconds, the hovered one 1.5 seconds after leaving
    hovered._scripts.OnLeave(hovered)
    game:advance(0.9)
    assert.equal(2, #ns.toasts())
    game:advance(0.2)
    assert.same({ hovered }, ns.toasts())
    game:advance(0.5)
    assert.same({}, ns.toasts())
  end)

  it("notifies in chat while the window is closed", function()
    local game, ns, frame = opened()
    frame:Hide()
    ns.notify("Minimap icon hidden.", "info")
    assert.is_true(game:said("Minimap icon hidden."))
  end)

  it("eases out, replaces a tween of the same key and drops one that fails", function()
    local game, ns = opened()
    local seen, owner = {}, {}
    ns.tween(owner, "k", 1, function(p) seen[#seen + 1] = p end)
    game:update(0.5)
    assert.near(1 - 0.5 ^ 3, seen[#seen], 1e-9)
    ns.tween(owner, "k", 1, function() seen[#seen + 1] = "replaced" end)
    game:update(2)
    assert.equal("replaced", seen[#seen])
    local calls = 0
    ns.tween(owner, "bad", 1, function() calls = calls + 1 if calls > 1 then error("x") end end)
    game:update(0.1)
    game:update(0.1)
    assert.equal(2, calls)
    assert.is_false(ns.isTweening(owner, "bad"))
  end)
end)

describe("the note editor", function()
  it("saves with Enter or Save, clears with Clear note, and cancels with Esc", function()
    local game, ns = opened()
    local saved = {}
    local anchor = ns.pages.wishlist.body
    local cases = {
      { function(e) e.input._scripts.OnEnterPressed(e.input) end, "typed" },
      { function(e) e.saveButton:Click() end, "typed" },
      { function(e) e.clearButton:Click() end, "" },
      { function() game:pressEscape() end, nil },
    }
    for i, case in ipairs(cases) do
      local editor = ns.openNoteEditor(anchor, "Note", "old", function(text) saved[i] = text end)
      editor.input:SetText("typed")
      case[1](editor)
      assert.equal(case[2], saved[i], "case " .. i)
      assert.is_false(editor:IsShown())
    end
    local editor = ns.openNoteEditor(anchor, "Note", ("é"):rep(250))
    assert.equal(400, #editor.input:GetText())
  end)
end)

describe("chips and tabs", function()
  it("wrap chips within the width, keep them at least 40 wide, and hide without items", function()
    local _, ns = opened()
    local bar = ns.pages.log.body
    local chipsBar = ns.UI.rowFrame(bar, 200, 10)
    local clicked
    local items = {}
    for i = 1, 6 do items[i] = { label = ("X"):rep(i), key = i, active = i == 2 } end
    local height = ns.layoutChips(chipsBar, items, 200, function(key) clicked = key end)
    assert.is_true(height > 24)
    for _, chip in ipairs(chipsBar.chips) do
      assert.is_true(chip:GetWidth() >= 40)
      local _, _, _, x = chip:GetPoint(1)
      assert.is_true(x + chip:GetWidth() <= 200 or x == 0)
    end
    assert.is_true(chipsBar.chips[2].active)
    chipsBar.chips[3]:Click()
    assert.equal(3, clicked)
    assert.equal(0, ns.layoutChips(chipsBar, {}, 200))
    assert.is_false(chipsBar:IsShown())
  end)

  it("underline only the active tab", function()
    local _, ns = opened()
    local bar = ns.UI.rowFrame(ns.pages.log.body, 300, 28)
    assert.equal(28, ns.layoutTabs(bar, { { label = "One", active = false }, { label = "Two", active = true } },
      function() end))
    assert.same({ false, true }, { bar.tabs[1].underline:IsShown(), bar.tabs[2].underline:IsShown() })
  end)
end)

describe("the status page", function()
  it("says what the data file delivered and what waits for the companion", function()
    local game = Games.loggedIn(function(f)
      f.data = { receivedAt = 1718000000, items = { { id = "c", kind = "CATALOG", payload = { raids = { { name = "MC" } } } },
        { id = "b", kind = "BIS", payload = {} } } }
    end)
    game:advance(1)
    game:slash("/zw status")
    local texts = {}
    for _, row in ipairs(game.ns.statusRows()) do texts[#texts + 1] = row.text end
    local all = table.concat(texts, "\n")
    assert.truthy(all:find("0 raid plan(s), 1 best-in-slot list(s), 0 wishlist snapshot(s)", 1, true))
    assert.truthy(all:find("Loot catalog loaded.", 1, true))
    assert.truthy(all:find("Guild roster: 3 members, captured just now.", 1, true))
    assert.equal("|cffff9e1aZestwick|r v0.18.2  ·  2 inbox  ·  protocol 1  ·  synced just now", game.chat[#game.chat])
  end)

  it("lists every command word", function()
    local game = Games.loggedIn()
    local listed = {}
    for _, row in ipairs(game.ns.statusRows()) do
      local line = row.kind == "text" and row.text or ""
      local first = line:match("^/zw (%l+)")
      if first then listed[first] = true end
      for aliases in line:gmatch("%(([%l, ]+)%)") do
        for word in aliases:gmatch("%l+") do listed[word] = true end
      end
    end
    local words = game.ns.commandWords()
    assert.equal(24, #words)
    for _, word in ipairs(words) do assert.is_true(listed[word] == true, word) end
  end)
end)
