local Games = require("games")

local EPOCH = 1718000000

-- A plan with a utility section, a map section and a second boss.
local function planItem(id, planId, title, maps, extraSlots)
  local mapSlots = { { player = "Ann", class = "Druid", x = 40, y = 60 }, { marker = "{Skull}", x = 10, y = 10 },
    { label = "Tank spot", x = 80, y = 20 } }
  for _, slot in ipairs(extraSlots or {}) do mapSlots[#mapSlots + 1] = slot end
  return { id = id, kind = "ASSIGNMENTS", receivedAt = 1, payload = {
    event = { title = title or "|cffff0000Molten|r Core", startsAt = EPOCH + 3600 },
    plan = { id = planId or "p1", blocks = {
      { name = "Lucifron", sections = {
        { id = "s1", title = "Decurse", type = "UTILITY", slots = {
          { player = "Ann", class = "Druid", target = "Main tank", marker = "skull", group = 2 },
          { player = "Bo", class = "Warrior" }, {} } },
        { id = "s2", title = "Positions", type = "MAP", maps = maps or { { key = "k1", name = "Room" } },
          slots = mapSlots },
      } },
      { name = "Ragnaros", sections = { { id = "s3", title = "Tanks", slots = { { player = "Cy" } } } } },
    } },
  } }
end

local function rowsOfKind(rows, kind)
  local found = {}
  for _, row in ipairs(rows) do
    if row.kind == kind then found[#found + 1] = row end
  end
  return found
end

local function texts(rows)
  local list = {}
  for _, row in ipairs(rows) do list[#list + 1] = row.text or row.title end
  return list
end

local function contains(list, text)
  for _, v in ipairs(list) do
    if v == text then return true end
  end
  return false
end

local function openWith(items, maps)
  local game = Games.loggedIn(function(f) f.data = { receivedAt = EPOCH, items = items, maps = maps } end)
  game:slash("/zw assignments")
  return game, game.ns, game.ns.pages.assignments
end

describe("the assignments page", function()
  it("lists the player's own jobs with marker, target, group and the map hint", function()
    local _, ns = openWith({ planItem("a1") })
    local jobs = rowsOfKind(ns.Assignments.rows(), "job")
    assert.equal(2, #jobs)
    assert.equal("Lucifron · Decurse", jobs[1].title)
    assert.equal("→ Main tank · group 2", jobs[1].detail)
    assert.equal("Interface\\TargetingFrame\\UI-RaidTargetingIcon_8", jobs[1].marker)
    assert.equal("Lucifron · Positions", jobs[2].title)
    assert.equal("see the map", jobs[2].detail)
  end)

  it("shows delivered colour codes without the | characters", function()
    local _, _, page = openWith({ planItem("a1") })
    assert.equal("cffff0000Moltenr Core  ·  2024-06-10 07:13 UTC", page.meta:GetText())
  end)

  it("shows a map texture only for a name of \"map\" and digits, else the pins", function()
    local cases = {
      { "map07", "picture" }, { "map12", "picture" }, { "..\\..\\Fonts\\x", "pins" }, { "map7.tga", "pins" },
      { "Map07", "pins" }, { 7, "pins" },
    }
    for _, case in ipairs(cases) do
      local _, ns = openWith({ planItem("a1") }, { k1 = case[1] })
      local rows = ns.Assignments.rows()
      local pictures = rowsOfKind(rows, "mapPicture")
      if case[2] == "picture" then
        assert.equal(1, #pictures, tostring(case[1]))
        assert.equal("Interface\\AddOns\\ZestwickData\\maps\\" .. case[1], pictures[1].textures[1].texture)
      else
        assert.equal(0, #pictures, tostring(case[1]))
        assert.is_true(contains(texts(rows), "The full map arrives with the next Companion sync (then /reload; "
          .. "a brand-new install needs a game restart once)."), tostring(case[1]))
        assert.equal(3, #rowsOfKind(rows, "pins")[1].pins)
      end
    end
  end)

  it("draws players as dots (the own one ringed), markers as icons and labels as text", function()
    local game, ns = openWith({ planItem("a1", nil, nil, {}, { { player = "Bo", class = "Warrior", x = 50, y = 50 } }) })
    game:slash("/zw assignments")
    local list = ns.pages.assignments.list
    local pins = list.pools.pins[1].pins
    local kinds = {}
    for i, pin in ipairs(pins) do kinds[i] = { pin.kind, pin.ring:IsShown(), pin:GetWidth() } end
    assert.same({ { "player", true, 12 }, { "marker", false, 16 }, { "label", false, 8 }, { "player", false, 8 } },
      kinds)
    assert.is_false(contains(texts(ns.Assignments.rows()), "The full map arrives with the next Companion sync "
      .. "(then /reload; a brand-new install needs a game restart once)."))
  end)

  it("says so for a map section without positions, and counts open slots", function()
    local item = planItem("a1")
    item.payload.plan.blocks[1].sections[2].slots = {}
    local _, ns = openWith({ item })
    local all = texts(ns.Assignments.rows())
    assert.is_true(contains(all, "No positions on this map yet."))
    assert.is_true(contains(all, "Decurse  ·  2/3 filled"))
    assert.is_true(contains(all, "Nobody assigned yet.") == false)
  end)

  it("selects the boss block named in /zw assignments once, and shows chips for several plans", function()
    local game, ns, page = openWith({ planItem("a1", "p1", "Monday"), planItem("a2", "p2", "Thursday") })
    game:slash("/zw assignments RAGNA")
    local rows = ns.Assignments.rows()
    assert.same({ "Your jobs", "Ragnaros" }, texts(rowsOfKind(rows, "section")))
    assert.equal(2, #page.chips.chips)
    assert.equal("Monday", page.chips.chips[1].label:GetText())
    page.chips.chips[2]:Click()
    assert.equal("p2", game:db().settings.assignmentView.plan)
    assert.equal(3, #rowsOfKind(ns.Assignments.rows(), "section"))
  end)

  it("follows a boss pull while open", function()
    local game, ns = openWith({ planItem("a1") })
    game:fire("ENCOUNTER_START", 663, "Lucifron", 9, 40)
    assert.same({ "Your jobs", "Lucifron" }, texts(rowsOfKind(ns.Assignments.rows(), "section")))
  end)

  it("shows the empty state without plans and marks plans seen on request", function()
    local game, ns = openWith({})
    local rows = ns.Assignments.rows()
    assert.equal("No raid assignments yet", rows[1].title)
    game.fixture.data = { receivedAt = EPOCH, items = { planItem("a9") } }
    game = game:reload()
    game:slash("/zw")
    game.ns.pages.assignments.actions.buttons[1]:Click()
    assert.same({ a9 = game:unixTime() }, game:db().acks)
  end)

  it("opens the large map view, which Esc closes", function()
    local game, ns = openWith({ planItem("a1") }, { k1 = "map03" })
    local picture = ns.pages.assignments.list.pools.mapPicture[1].picture
    picture:Click()
    local viewFrame = game:frameNamed("ZestwickMapView")
    assert.is_true(viewFrame:IsShown())
    assert.equal("Interface\\AddOns\\ZestwickData\\maps\\map03", viewFrame.texture:GetTexture())
    game:pressEscape()
    assert.is_false(viewFrame:IsShown())
  end)
end)

describe("the export page", function()
  it("opens on /zw export with the new code selected for copying", function()
    local game = Games.loggedIn()
    game:slash("/zw export")
    local page = game.ns.pages.export
    assert.equal("export", game.ns.mainFrame.activePage)
    local code = game:db().lastCode
    assert.equal(code, page.code:GetText())
    assert.is_true(page.code:HasFocus())
    assert.same({ 0, #code }, page.code:GetHighlight())
  end)
end)

describe("the activity log page", function()
  it("lists entries newest first with their local time", function()
    local game = Games.loggedIn()
    game:slash("/zw log")
    local rows = game.ns.logRows()
    -- "||" is how the game shows one "|" of logged text
    assert.equal(os.date("%m-%d %H:%M", EPOCH) .. "  loaded v0.18.2 || inbox empty", rows[#rows].text)
  end)
end)

describe("section headings", function()
  local CINZEL = "Interface\\AddOns\\Zestwick\\Media\\Fonts\\Cinzel-Bold.ttf"

  local function headingFonts(page)
    local fonts = {}
    for _, f in ipairs(page.list.pools.section or {}) do
      if f:IsShown() then fonts[f.title:GetText()] = (f.title:GetFontObject():GetFont()) end
    end
    return fonts
  end

  it("draw the guild's boss and raid names in the body font and the addon's own titles in Cinzel", function()
    local item = planItem("a1")
    item.payload.plan.blocks[2].name = "Рагнарос"
    local _, _, page = openWith({ item })
    local fonts = headingFonts(page)
    assert.equal(CINZEL, fonts["YOUR JOBS"])
    for _, name in ipairs({ "LUCIFRON", "Рагнарос" }) do
      assert.is_not_nil(fonts[name], name)
      assert.are_not.equal(CINZEL, fonts[name], name)
    end
  end)
end)
