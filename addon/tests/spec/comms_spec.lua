-- The "ZWLOOT" addon messages: how fields are written and split, and that a
-- message from another player can neither break the addon nor smuggle in
-- markup, whatever it holds.
local RaidNight = require("raid_night")

local PREFIX = "ZWLOOT"

local function raid()
  local world = RaidNight.world()
  return world, RaidNight.clients(world, { "Ann", "Bo" })
end

describe("message fields", function()
  it("are the values' texts with tabs and line breaks made spaces, missing ones empty", function()
    local _, c = raid()
    local Comms = c.Ann.ns.Comms
    assert.equal("D\td1\t\t5\ta b c d", Comms.build("D", "d1", nil, 5, "a\tb\rc\nd"))
    local long = Comms.build("D", "d1", 1, 2, 3, "Boss", ("x"):rep(400))
    assert.equal(255, #long)
    -- A cut never splits a character: "é" is two bytes and would end at byte 256.
    local accents = Comms.build("D", "d1", 1, 2, 3, "Boss", ("x"):rep(224) .. ("é"):rep(20))
    assert.equal(254, #accents)
    assert.equal("é", accents:sub(-2))
  end)

  it("are split at tabs with empty fields kept in place", function()
    local _, c = raid()
    local fields, n = c.Ann.ns.Comms.split("A\td1\t\t\tCOUNCIL\t\t")
    assert.equal(7, n)
    assert.same({ [1] = "A", [2] = "d1", [5] = "COUNCIL" }, fields)
  end)

  it("of a drop with a very long name still fit one message", function()
    local world, c = raid()
    RaidNight.ITEMS[16800].name = ("Very Long Name "):rep(20)
    finally(function() RaidNight.ITEMS[16800].name = "Arcanist Boots" end)
    world:openCorpse(c.Ann, RaidNight.corpse("Creature-1", { 16800 }))
    world:advance(1)
    assert.equal(255, #world:messages(PREFIX)[1].message)
    local drop = select(2, next(c.Bo:db().drops))
    assert.equal(16800, drop.itemId)
  end)
end)

describe("a received message", function()
  local world, c
  before_each(function() world, c = raid() end)

  local function fromAnn(message)
    c.Ann.env.C_ChatInfo.SendAddonMessage(PREFIX, message, "RAID")
    world:advance(1)
  end

  local ignored = {
    { "empty", "" },
    { "of an unknown kind", "X\td1\t1\t16800" },
    { "a drop without an id", "D\t\t1718000000\t16800\t4\tLucifron\tBoots" },
    { "a drop with a non-numeric item id", "D\td1\t1718000000\t16800abc\t4\tLucifron\tBoots" },
    { "a drop with a hex item id", "D\td1\t1718000000\t0x10\t4\tLucifron\tBoots" },
    { "a drop whose id carries markup", "D\td|cff1\t1718000000\t16800\t4\tLucifron\tBoots" },
    { "a drop whose id is too long", "D\t" .. ("d"):rep(41) .. "\t1718000000\t16800" },
    { "an award for an unknown drop", "A\tnope\tBo\tWarrior\tCOUNCIL\tannounce\t1718000001\tAnn" },
    { "a suggestion without a drop", "V\t\tBo" },
  }
  for _, case in ipairs(ignored) do
    it("is ignored when it is " .. case[1], function()
      fromAnn(case[2])
      assert.same({}, c.Bo:db().drops or {})
      assert.same({}, c.Bo.ns.Loot.votes)
    end)
  end

  it("keeps no markup: item names, bosses and winners lose every |", function()
    fromAnn("D\td1\tsoon\t16800\tepic\t|cffff0000Boss|r\t|Hitem:1|h[Fake]|h")
    local drop = c.Bo:db().drops.d1
    assert.same({ dropId = "d1", at = c.Bo:unixTime() - 1, itemId = 16800, boss = "cffff0000Bossr",
      itemName = "Hitem:1h[Fake]h" }, drop)
    fromAnn("A\td1\t|TInterface\\Icons\\x:0|tBo\tWarrior\tCOUNCIL\tannounce\t" .. c.Bo:unixTime() .. "\t")
    assert.equal("TInterface\\Icons\\x:0tBo", c.Bo:db().drops.d1.winner)
    assert.equal("Ann", c.Bo:db().drops.d1.awardedBy)
  end)

  it("from oneself is ignored", function()
    c.Bo.env.C_ChatInfo.SendAddonMessage(PREFIX, "V\td1\tCy", "RAID")
    world:advance(1)
    assert.same({}, c.Bo.ns.Loot.votes)
    assert.same({ Bo = "Cy" }, c.Ann.ns.Loot.votes.d1)
  end)

  it("under another prefix is not ours", function()
    c.Bo.env.C_ChatInfo.RegisterAddonMessagePrefix("OTHER")
    c.Ann.env.C_ChatInfo.SendAddonMessage("OTHER", "D\td1\t1\t16800", "RAID")
    world:advance(1)
    assert.same({}, c.Bo:db().drops or {})
  end)

  it("sets the award time to 0 when none is sent, so any later award wins", function()
    fromAnn("D\td1\t1718000000\t16800\t4\tLucifron\tBoots")
    fromAnn("A\td1\tBo\tWarrior\tCOUNCIL\tannounce\t\tAnn")
    assert.equal(0, c.Bo:db().drops.d1.awardedAt)
    fromAnn("A\td1\tCy\tMage\tBANK\tannounce\t1\tAnn")
    assert.equal("Cy", c.Bo:db().drops.d1.winner)
  end)
end)

describe("sending", function()
  it("drops queued messages when the player leaves the group", function()
    local world = RaidNight.world()
    local c = RaidNight.clients(world, { "Ann", "Bo" })
    world:openCorpse(c.Ann, RaidNight.corpse("Creature-1", { 16800, 16805, 17063 }))
    world.group.size = 0
    world:advance(1)
    assert.equal(1, #world:messages(PREFIX))
    assert.same({}, c.Ann.ns.Comms.queue)
  end)
end)

describe("the loot page", function()
  it("is redrawn by a received message that changed something, while it shows", function()
    local cases = {
      { "a new drop, page showing", "Ann", "council", true, 1 },
      { "a drop from a raider who is not master looter", "Bo", "council", true, 0 },
      { "another page showing", "Ann", "wishlist", true, 0 },
      { "the window hidden", "Ann", "council", false, 0 },
    }
    for _, case in ipairs(cases) do
      local world = RaidNight.world()
      local c = RaidNight.clients(world, { "Ann", "Bo", "Cy" })
      local ns, redraws = c.Cy.ns, 0
      ns.mainFrame = { activePage = case[3], IsShown = function() return case[4] end }
      ns.refreshActivePage = function() redraws = redraws + 1 end
      c[case[2]].env.C_ChatInfo.SendAddonMessage(PREFIX, "D\td1\t1718000000\t16800\t4\tLucifron\tBoots", "RAID")
      world:advance(1)
      assert.equal(case[5], redraws, case[1])
    end
  end)
end)
