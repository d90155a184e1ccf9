local Secrets = require("secrets")

local loaded = require("games").loaded

describe("core utilities", function()
  local game, ns
  before_each(function() game, ns = loaded() end)

  it("strips the realm from a name", function()
    assert.equal("Ann", ns.stripRealm("Ann-LivingFlame"))
    assert.equal("Ann", ns.stripRealm("Ann-Living-Flame"))
    assert.equal("Ann", ns.stripRealm("Ann"))
    assert.is_nil(ns.stripRealm(12))
  end)

  it("calls protected and passes results through, nils included", function()
    local a, b, c = ns.try(function(x) return x, nil, "c" end, "a")
    assert.same({ "a", nil, "c" }, { a, b, c })
    assert.equal(0, select("#", ns.try(error, "boom")))
    assert.equal(0, select("#", ns.try(nil)))
  end)

  it("trims text and reads numbers", function()
    assert.equal("a b", ns.trim("  a b \t"))
    assert.is_nil(ns.trim("   "))
    assert.is_nil(ns.trim(5))
    assert.equal(5, ns.number("5", 1))
    assert.equal(1, ns.number("x", 1))
    assert.equal(1, ns.number(0 / 0, 1))
  end)

  it("says how long ago a time was", function()
    local now = game:unixTime()
    local cases = {
      { nil, "never" }, { 0, "never" }, { -5, "never" },
      { now - 89, "just now" }, { now - 90, "2m ago" }, { now - 5399, "90m ago" },
      { now - 5400, "2h ago" }, { now - 129599, "36h ago" }, { now - 129600, "2d ago" },
    }
    for _, case in ipairs(cases) do
      assert.equal(case[2], ns.ago(case[1]), tostring(case[1]))
    end
  end)

  it("escapes chat codes in user text", function()
    assert.equal("||cffff0000red||r", ns.plain("|cffff0000red|r"))
  end)

  it("turns hex colours into numbers, invalid pairs as ff", function()
    assert.same({ 1, 0, 0x80 / 255 }, { ns.hexToRgb("ff0080") })
    assert.same({ 1, 1, 0 }, { ns.hexToRgb("zz1g00") })
    assert.same({ 1, 1, 1 }, { ns.hexToRgb(nil) })
  end)

  it("never passes on a secret text", function()
    local secret = Secrets.secret("Secret Name")
    assert.is_true(ns.isSecret(secret))
    assert.is_nil(ns.safeString(secret))
    assert.is_nil(ns.safeString(""))
    assert.equal("Ann", ns.safeString("Ann"))
    assert.is_false(ns.isSecret(12))
  end)

  it("prints chat lines behind the addon's prefix", function()
    ns.say("hello")
    assert.equal("|cffff9e1aZestwick:|r hello", game.chat[#game.chat])
  end)
end)

describe("a client without the secret-value query", function()
  it("treats every text as readable", function()
    local _, ns = loaded(function(f) f.client.secrets = false end)
    assert.is_false(ns.isSecret(Secrets.secret("plain")))
    assert.equal("plain", ns.safeString("plain"))
  end)
end)

describe("group size", function()
  local cases = {
    { "modern, solo", true, { raid = false, size = 0 }, 0, false },
    { "modern, party", true, { raid = false, size = 3 }, 3, false },
    { "modern, raid", true, { raid = true, size = 25 }, 25, true },
    { "older, solo", false, { raid = false, size = 0 }, 0, false },
    { "older, party", false, { raid = false, size = 4 }, 4, false },
    { "older, raid", false, { raid = true, size = 12 }, 12, true },
  }
  for _, case in ipairs(cases) do
    it(case[1], function()
      local game, ns = loaded(function(f)
        f.client.modernGroup = case[2]
        f.group = case[3]
      end)
      assert.equal(case[2], game.env.GetNumGroupMembers ~= nil)
      local size, isRaid = ns.raidSize()
      assert.equal(case[4], size)
      assert.equal(case[5], isRaid)
    end)
  end
end)

describe("getDb", function()
  it("creates ZestwickDB with its basic members", function()
    local game, ns = loaded()
    game.env.ZestwickDB = nil
    local db = ns.getDb()
    assert.equal(db, game.env.ZestwickDB)
    assert.same({ schemaVersion = 2, characters = {}, acks = {}, settings = {}, wishlist = {}, wishlistRemoved = {} }, db)
  end)

  it("keeps what is there, an older schema version included", function()
    local _, ns = loaded(function(f)
      f.db = { schemaVersion = 1, acks = { x = 5 }, custom = "kept" }
    end)
    local db = ns.getDb()
    assert.equal(1, db.schemaVersion)
    assert.same({ x = 5 }, db.acks)
    assert.equal("kept", db.custom)
    assert.same({}, db.characters)
  end)
end)

describe("the activity log", function()
  it("puts new entries first and keeps 120", function()
    local game, ns = loaded()
    for i = 1, 125 do ns.addLog("entry " .. i) end
    local log = game:db().log
    assert.equal(120, #log)
    assert.equal("entry 125", log[1].text)
    assert.equal("entry 6", log[120].text)
    assert.equal(game:unixTime(), log[1].at)
  end)
end)

describe("protected calls", function()
  it("pass results through without building a table per call", function()
    local _, ns = loaded()
    local function add(a, b) return a + b, "sum" end
    collectgarbage("collect")
    collectgarbage("stop")
    local before = collectgarbage("count")
    for _ = 1, 10000 do ns.try(add, 1, 2) end
    local grown = collectgarbage("count") - before
    collectgarbage("restart")
    assert.is_true(grown < 16, ("%.1f KB allocated"):format(grown))
    assert.same({ 3, "sum" }, { ns.try(add, 1, 2) })
    assert.same({}, { ns.try(error, "boom") })
  end)
end)
