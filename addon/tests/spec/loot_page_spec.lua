-- The loot page's model: its header, actions, sections and the buttons each
-- raider is offered, as the master looter, an assistant and a member see it.
local RaidNight = require("raid_night")

local BOOTS = RaidNight.link(16800)

local function night(options)
  local world = RaidNight.world(options)
  local c = RaidNight.clients(world, { "Ann", "Bo", "Cy" })
  world:kill(663, "Lucifron")
  world:openCorpse(c.Ann, RaidNight.corpse("Creature-0-1-409-0-12118-1", { 16800, 16805 }))
  world:advance(1)
  return world, c
end

local function row(view, itemText)
  for _, r in ipairs(view.open.rows) do
    if r.item == itemText then return r end
  end
end

local function labels(view)
  local list = {}
  for i, action in ipairs(view.actions) do list[i] = action.label end
  return list
end

describe("the loot page", function()
  it("opens itself on loot for the master looter, and for anyone on a council item", function()
    local cases = {
      { "master looter, any epic", "Ann", { 16805 }, { "council" } },
      { "raider, council item", "Bo", { 16800 }, { "council" } },
      { "raider, other item", "Bo", { 16805 }, {} },
      { "master looter, only green loot", "Ann", { 18264 }, {} },
    }
    for _, case in ipairs(cases) do
      local world = RaidNight.world()
      local c = RaidNight.clients(world, { "Ann", "Bo" })
      local opened = {}
      c[case[2]].ns.openMain = function(page) opened[#opened + 1] = page end
      world:openCorpse(c[case[2]], RaidNight.corpse("Creature-1", case[3]))
      assert.same(case[4], opened, case[1])
    end
  end)

  it("shows the empty state without loot or council", function()
    local world = RaidNight.world({ masterLooter = false })
    local ann = world:join("Ann")
    local view = ann.ns.LootPage.view()
    assert.equal("No loot yet", view.empty)
    assert.equal("Not on master loot", view.header)
    assert.same({ "Announce top picks" }, labels(view))
  end)

  it("offers the master looter every button", function()
    local _, c = night()
    local view = c.Ann.ns.LootPage.view()
    assert.is_nil(view.empty)
    assert.equal("Master looter: Ann", view.header)
    assert.same({ "Announce top picks", "Disenchant 1 unwanted" }, labels(view))
    assert.equal("Open loot", view.open.title)
    assert.equal(2, #view.open.rows)
    local boots = row(view, BOOTS)
    assert.equal("Lucifron", boots.place)
    assert.equal("just now", boots.age)
    assert.same({ "DE", "Bank", "Roll" }, boots.buttons)
    assert.equal("Someone else:", boots.someoneElse)
    assert.same({
      { name = "Cy", className = "Mage", reason = "BIS", picked = true, award = true, vote = "+1" },
      { name = "Bo", className = "Warrior", reason = "Upgrade", picked = false, award = true, vote = "+1" },
    }, boots.candidates)
    assert.equal("Tonight's council", view.council.title)
    assert.equal(2, #view.council.rows)
  end)

  it("shows members the loot without buttons, and assistants only suggestions", function()
    local _, c = night()
    local cases = { { "Bo", "+1" }, { "Cy", nil } }
    for _, case in ipairs(cases) do
      local view = c[case[1]].ns.LootPage.view()
      assert.equal("Master looter: Ann", view.header, case[1])
      assert.same({ "Announce top picks" }, labels(view), case[1])
      local boots = row(view, BOOTS)
      assert.same({}, boots.buttons, case[1])
      assert.is_nil(boots.someoneElse, case[1])
      assert.is_nil(boots.candidates[1].award, case[1])
      assert.equal(case[2], boots.candidates[1].vote, case[1])
    end
  end)

  it("counts suggestions and marks one's own", function()
    local world, c = night()
    local id = row(c.Bo.ns.LootPage.view(), BOOTS).dropId
    assert.is_true(c.Bo.ns.LootPage.press("+1", id, "Cy"))
    world:advance(1)
    assert.equal("Voted", row(c.Bo.ns.LootPage.view(), BOOTS).candidates[1].vote)
    assert.equal("+1", row(c.Ann.ns.LootPage.view(), BOOTS).candidates[1].votes)
    assert.is_nil(row(c.Ann.ns.LootPage.view(), BOOTS).candidates[2].votes)
  end)

  it("moves an awarded drop to what was handed out, with an undo for the master looter", function()
    local world, c = night()
    local id = row(c.Ann.ns.LootPage.view(), BOOTS).dropId
    assert.is_true(c.Ann.ns.LootPage.press("Award", id, "Cy"))
    world:advance(1)
    local view = c.Ann.ns.LootPage.view()
    assert.is_nil(row(view, BOOTS))
    assert.same({ { dropId = id, item = BOOTS, itemId = 16800, itemName = "Arcanist Boots", quality = 4, winner = "Cy",
      winnerClass = "Mage", reason = "loot council", undo = true } }, view.handedOut.rows)
    local seen = c.Cy.ns.LootPage.view().handedOut.rows[1]
    assert.equal("Cy", seen.winner)
    assert.is_nil(seen.undo)
    assert.is_true(c.Ann.ns.LootPage.press("Undo", id))
    assert.is_not_nil(row(c.Ann.ns.LootPage.view(), BOOTS))
  end)

  it("hands drops to the disenchanter and the bank, and to a typed name", function()
    local cases = {
      { "DE", nil, "Di", "DISENCHANT", "Disenchant" },
      { "Bank", nil, "Cy", "BANK", "Guild bank" },
      { "someone else", "  Zed-Firemaw ", "Zed", "COUNCIL", "loot council" },
      { "someone else, typed with markup", "|cffff0000Zed|r", "cffff0000Zedr", "COUNCIL", "loot council" },
    }
    for _, case in ipairs(cases) do
      local _, c = night()
      local page = c.Ann.ns.LootPage
      local id = row(page.view(), BOOTS).dropId
      if case[2] then
        assert.is_true(page.awardOther(id, case[2]))
      else
        assert.is_true(page.press(case[1], id))
      end
      local handed = page.view().handedOut.rows[1]
      assert.equal(case[3], handed.winner, case[1])
      assert.equal(case[5], handed.reason, case[1])
      assert.equal(case[4], c.Ann:db().drops[id].reason, case[1])
    end
  end)

  it("keeps drops open for 30 minutes", function()
    local world, c = night()
    world:advance(1790)
    assert.equal(2, #c.Ann.ns.LootPage.view().open.rows)
    world:advance(20)
    local view = c.Ann.ns.LootPage.view()
    assert.same({}, view.open.rows)
    assert.same({}, view.handedOut.rows)
  end)

  it("shows a running roll and hides the Roll buttons meanwhile", function()
    local world, c = night()
    local page = c.Ann.ns.LootPage
    local id = row(page.view(), BOOTS).dropId
    page.press("Roll", id)
    local view = page.view()
    assert.equal("Rolling... (20s)", view.rolling)
    assert.same({ "DE", "Bank" }, row(view, BOOTS).buttons)
    world:advance(4)
    world:roll("Bo", 64)
    world:advance(1)
    assert.equal("Rolling: Bo 64  (15s)", page.view().rolling)
  end)

  it("announces the top pick of every open drop on the council list", function()
    local world, c = night()
    c.Ann.ns.LootPage.announceTopPicks()
    world:advance(1)
    assert.same({ BOOTS .. ": Cy (BIS)" }, world:groupTexts())

    local quiet = RaidNight.world({ masterLooter = false })
    local ann = quiet:join("Ann")
    assert.equal(0, ann.ns.LootPage.announceTopPicks())
    assert.is_true(ann:said("No open loot with council picks."))
  end)

  it("sends unwanted drops to the disenchanter and says how many", function()
    local _, c = night()
    local view = c.Ann.ns.LootPage.view()
    view.actions[2].run()
    -- The window opened on the loot, so the message is a toast.
    local toasts = c.Ann.ns.toasts()
    assert.equal("1 unwanted item(s) sent to Di.", toasts[#toasts].text:GetText())
    assert.same({ "Announce top picks" }, labels(c.Ann.ns.LootPage.view()))
  end)

  it("shows the pretend raid's progress and its actions", function()
    local world = RaidNight.world()
    local ann = world:join("Ann", function(f) f.db = { inbox = RaidNight.inbox() } end)
    ann:slash("/zw test molten")
    local view = ann.ns.LootPage.view()
    assert.equal("Test raid: Molten Core, boss 1/3", view.header)
    local list = labels(view)
    assert.equal("Next boss", list[#list - 1])
    assert.equal("End test", list[#list])
    view.actions[#view.actions - 1].run()
    assert.equal("Test raid: Molten Core, boss 2/3", ann.ns.LootPage.view().header)
    view.actions[#view.actions].run()
    assert.equal("Master looter: Ann", ann.ns.LootPage.view().header)
  end)
end)

describe("the loot page's list", function()
  local function kinds(rows)
    local list = {}
    for i, r in ipairs(rows) do list[i] = r.kind end
    return list
  end

  it("lists open loot with its candidates, then what was handed out, then the council", function()
    local world, c = night()
    local page = c.Ann.ns.LootPage
    local boots = row(page.view(), BOOTS)
    page.press("Award", boots.dropId, "Cy")
    page.press("Roll", row(page.view(), RaidNight.link(16805)).dropId)
    world:advance(1)
    local rows = page.rows()
    assert.same({ "text", "section", "lootDrop", "lootOther", "section", "lootAwarded", "section", "lootCouncil",
      "lootCouncil" }, kinds(rows))
    assert.equal("Rolling... (19s)", rows[1].text)
    assert.same({ "Open loot", "Handed out tonight", "Tonight's council" }, { rows[2].text, rows[5].text, rows[7].text })
    assert.equal("Cy", rows[6].award.winner)
  end)

  it("shows the empty state alone", function()
    local world = RaidNight.world({ masterLooter = false })
    local rows = world:join("Ann").ns.LootPage.rows()
    assert.same({ "empty" }, kinds(rows))
    assert.equal("No loot yet", rows[1].title)
  end)
end)

describe("the drawn loot page", function()
  local function shown(pool)
    local list = {}
    for _, f in ipairs(pool or {}) do
      if f:IsShown() then list[#list + 1] = f end
    end
    return list
  end

  local function page(client)
    return client.ns.pages.council
  end

  local function actionLabels(client)
    local list = {}
    for _, entry in ipairs(page(client).lootActions) do
      if entry.button:IsShown() then list[#list + 1] = entry.button.label:GetText() end
    end
    return list
  end

  it("opens on the master looter's loot with every section, button and action", function()
    local _, c = night()
    local p = page(c.Ann)
    assert.equal("council", c.Ann.ns.mainFrame.activePage)
    assert.equal("Master looter: Ann", p.meta:GetText())
    assert.same({ "Announce top picks", "Disenchant 1 unwanted" }, actionLabels(c.Ann))
    local drops = shown(p.list.pools.lootDrop)
    assert.equal(2, #drops)
    assert.equal("Arcanist Boots", drops[1].name:GetText())
    assert.equal("Lucifron  ·  just now", drops[1].detail:GetText())
    for _, label in ipairs({ "DE", "Bank", "Roll" }) do assert.is_true(drops[1].buttons[label]:IsShown(), label) end
    local candidates = shown(p.list.pools.lootCandidate)
    assert.same({ "Cy  *", "Bo" }, { candidates[1].name:GetText(), candidates[2].name:GetText() })
    assert.is_true(candidates[1].buttons.Award:IsShown())
    assert.equal(2, #shown(p.list.pools.lootOther))
    assert.equal(2, #shown(p.list.pools.lootCouncil))
  end)

  it("awards from a candidate's button and takes it back with Undo", function()
    local world, c = night()
    local p = page(c.Ann)
    shown(p.list.pools.lootCandidate)[1].buttons.Award:Click()
    world:advance(1)
    local awarded = shown(p.list.pools.lootAwarded)
    assert.equal(1, #awarded)
    assert.equal("-> Cy (loot council)", awarded[1].detail:GetText())
    assert.equal(1, #shown(p.list.pools.lootDrop))
    awarded[1].buttons.Undo:Click()
    assert.equal(0, #shown(p.list.pools.lootAwarded))
    assert.equal(2, #shown(p.list.pools.lootDrop))
  end)

  it("awards to a typed name", function()
    local _, c = night()
    local other = shown(page(c.Ann).list.pools.lootOther)[1]
    other.box:SetText("Zed")
    other.award:Click()
    assert.equal("-> Zed (loot council)", shown(page(c.Ann).list.pools.lootAwarded)[1].detail:GetText())
  end)

  it("keeps a typed name with its drop when an earlier drop leaves the open list", function()
    local world, c = night()
    local p = page(c.Ann)
    -- The officer types a name for the boots, then runs a free roll on them.
    local bootsBox = shown(p.list.pools.lootOther)[1]
    assert.equal(shown(p.list.pools.lootDrop)[1].dropId, bootsBox.dropId)
    bootsBox.box:Type("Zed")
    shown(p.list.pools.lootDrop)[1].buttons.Roll:Click()
    world:advance(3)
    world:roll("Bo", 57)
    world:advance(20)
    -- The boots went to the roll; the gloves' box is the first one now.
    local others = shown(p.list.pools.lootOther)
    assert.equal(1, #others)
    assert.equal("", others[1].box:GetText())
    others[1].award:Click()
    world:advance(1)
    assert.equal(1, #shown(p.list.pools.lootAwarded))
    assert.equal("-> Bo (Free roll)", shown(p.list.pools.lootAwarded)[1].detail:GetText())
    assert.is_nil(c.Ann.ns.Loot.all()[others[1].dropId].winner)
  end)

  it("counts a running roll down while it shows", function()
    local world, c = night()
    local p = page(c.Ann)
    shown(p.list.pools.lootDrop)[1].buttons.Roll:Click()
    assert.equal("Rolling... (20s)", shown(p.list.pools.text)[1].text:GetText())
    assert.is_false(shown(p.list.pools.lootDrop)[1].buttons.Roll:IsShown())
    world:advance(1)
    assert.equal("Rolling... (19s)", shown(p.list.pools.text)[1].text:GetText())
  end)

  it("shows a raider the loot without the master looter's buttons", function()
    local _, c = night()
    c.Cy:slash("/zw loot")
    local p = page(c.Cy)
    assert.equal("Master looter: Ann", p.meta:GetText())
    assert.same({ "Announce top picks" }, actionLabels(c.Cy))
    for _, f in ipairs(shown(p.list.pools.lootDrop)) do
      for label, button in pairs(f.buttons) do assert.is_false(button:IsShown(), label) end
    end
    for _, f in ipairs(shown(p.list.pools.lootCandidate)) do
      assert.is_false(f.buttons.Award:IsShown())
      assert.is_false(f.buttons["+1"]:IsShown())
    end
    assert.equal(0, #shown(p.list.pools.lootOther))
  end)

  it("runs the pretend raid from its actions", function()
    local world = RaidNight.world()
    local ann = world:join("Ann", function(f) f.db = { inbox = RaidNight.inbox() } end)
    world:advance(1)
    ann:slash("/zw test molten")
    assert.equal("Test raid: Molten Core, boss 1/3", page(ann).meta:GetText())
    local shownActions = actionLabels(ann)
    assert.same({ "Next boss", "End test" }, { shownActions[#shownActions - 1], shownActions[#shownActions] })
    page(ann).lootActions[3].button:Click()
    assert.equal("Test raid: Molten Core, boss 2/3", page(ann).meta:GetText())
    page(ann).lootActions[4].button:Click()
    assert.equal("Master looter: Ann", page(ann).meta:GetText())
    assert.same({ "Announce top picks" }, actionLabels(ann))
  end)
end)
