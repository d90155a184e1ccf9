local Client = require("client")
local Fixtures = require("fixtures")
local Secrets = require("secrets")

local loaded = require("games").loaded

describe("item links", function()
  local ns
  before_each(function() ns = select(2, loaded()) end)

  local cases = {
    { "enchant and gems",
      "|cffa335ee|Hitem:16897:1891:23094:0:23101:0:0:0:60|h[Stormrage Chestguard]|h|r",
      16897, "Stormrage Chestguard", 1891, { 23094, 23101 }, "a335ee" },
    { "empty fields after the id",
      "|cffa335ee|Hitem:18404::::::::60:::::|h[Onyxia Tooth Pendant]|h|r",
      18404, "Onyxia Tooth Pendant", nil, nil, "a335ee" },
    { "an empty enchant field keeps the gems in place",
      "|cff0070dd|Hitem:1::5::7|h[Gemmed]|h|r", 1, "Gemmed", nil, { 5, 7 }, "0070dd" },
    { "no fields at all", "|cFFFFFFFF|Hitem:25|h[Worn Shortsword]|h|r", 25, "Worn Shortsword", nil, nil, "ffffff" },
    { "no colour code", "|Hitem:25:10|h[Plain]|h", 25, "Plain", 10, nil, nil },
    { "a modern colour code", "|cnIQ4:|Hitem:30::::|h[Modern]|h|r", 30, "Modern", nil, nil, nil },
    { "not a link", "Hello", nil, nil, nil, nil, nil },
  }
  for _, case in ipairs(cases) do
    it("reads " .. case[1], function()
      local link = case[2]
      assert.equal(case[3], ns.itemIdFromLink(link))
      assert.equal(case[4], ns.itemNameFromLink(link))
      local enchantId, gems, quality = ns.Character.parseLink(link)
      assert.equal(case[5], enchantId)
      assert.same(case[6], gems)
      assert.equal(case[7], quality)
    end)
  end

  it("gives nothing for a secret link", function()
    local link = Secrets.secret("|cffa335ee|Hitem:19019:1900|h[Thunderfury]|h|r")
    assert.is_nil(ns.itemIdFromLink(link))
    assert.is_nil(ns.itemNameFromLink(link))
    assert.is_nil(ns.Character.parseLink(link))
  end)
end)

describe("class names and icons", function()
  local ns
  before_each(function() ns = select(2, loaded()) end)

  it("normalizes class names", function()
    assert.equal("Warrior", ns.normalizeClassName("warrior", "Krieger"))
    assert.equal("Mage", ns.normalizeClassName(nil, "mAGE"))
    assert.equal("Todesritter", ns.normalizeClassName("DEATHKNIGHT", "Todesritter"))
    assert.is_nil(ns.normalizeClassName(nil, nil))
    assert.equal("ff7c0a", ns.classColor("Druid"))
  end)

  it("names icons by their lower-case base name or file id", function()
    local iconName = ns.Character.iconName
    assert.equal("spell_nature_starfall", iconName("Interface\\Icons\\Spell_Nature_Starfall"))
    assert.equal("inv_misc_gem_01", iconName("Interface/Icons/INV_Misc_Gem_01.blp"))
    assert.equal(136246, iconName(136246))
    assert.is_nil(iconName(""))
  end)
end)

describe("the profile", function()
  it("holds the character, gear with enchants and gems, talents and professions", function()
    local game, ns = loaded()
    local p = ns.Character.buildProfile()
    assert.same({ "Ann", "LivingFlame", "Druid", "Night Elf", 60, "addon", "0.18.2", 1 },
      { p.name, p.realm, p.className, p.race, p.level, p.source, p.addonVersion, p.protocol })
    assert.equal(game:unixTime(), p.capturedAt)
    assert.equal(os.date("!%Y-%m-%dT%H:%M:%SZ", game:unixTime()), p.exportedAt)
    assert.is_nil(p.secretsBlocked)
    local slots = {}
    for i, item in ipairs(p.gear) do slots[i] = item.slot end
    assert.same({ "HEAD", "NECK", "CHEST", "MAINHAND", "RANGED" }, slots)
    assert.same({
      slot = "CHEST", itemId = 16897, name = "Stormrage Chestguard", quality = "a335ee", itemLevel = 76,
      enchantId = 1891, enchant = "+4 All Stats", gems = { 23094, 23101 },
    }, p.gear[3])
    assert.equal(70.5, p.gear[4].itemLevel)
    assert.is_nil(p.gear[4].enchant)
    assert.same({ "Alchemy", "Herbalism" }, p.professions)
    assert.equal("0/11/12", p.talents.summary)
  end)

  it("takes the item id from the link when the client has none", function()
    local _, ns = loaded(function(f) f.gear[16].itemId = nil end)
    assert.equal(17070, ns.Character.buildProfile().gear[4].itemId)
  end)

  it("uses the realm name and an unknown realm in the key", function()
    local game = Client.new((function()
      local f = Fixtures.druid()
      f.player.normalizedRealm = false
      return f
    end)()):login()
    assert.equal("Living Flame", game:db().characters["Ann-Living Flame"].realm)

    local lost = Fixtures.druid()
    lost.player.realm, lost.player.normalizedRealm = nil, nil
    game = Client.new(lost):login()
    assert.is_not_nil(game:db().characters["Ann-unknown"])
  end)

  it("is not built without a readable name", function()
    local _, ns = loaded(function(f) f.player.name = Secrets.secret("Hidden") end)
    assert.is_nil(ns.Character.buildProfile())
    assert.is_nil(ns.capture(true))
  end)

  describe("specialization and role", function()
    it("come from the modern specialization", function()
      local _, ns = loaded(function(f) f.specialization = { name = "Balance", role = "DAMAGER" } end)
      local p = ns.Character.buildProfile()
      assert.equal("Balance", p.specName)
      assert.equal("DAMAGER", p.role)
    end)

    it("name the fullest tree when the first tab only gives its own title", function()
      local _, ns = loaded()
      local p = ns.Character.buildProfile()
      assert.equal("Restoration", p.specName)
      assert.is_nil(p.role)
    end)

    it("keep the first tab's title while no points are spent", function()
      local _, ns = loaded(function(f)
        for _, tab in ipairs(f.talents.tabs) do
          for _, talent in ipairs(tab.talents) do talent[5] = 0 end
        end
      end)
      assert.equal("Balance", ns.Character.buildProfile().specName)
    end)

    it("replace a configuration named after the class by the fullest tree", function()
      local _, ns = loaded(function(f)
        local trait = Fixtures.traitDruid()
        f.talents = trait.talents
      end)
      assert.equal("Restoration", ns.Character.buildProfile().specName)
    end)

    it("keep a real configuration name", function()
      local _, ns = loaded(function(f)
        f.talents = Fixtures.traitDruid().talents
        f.talents.traits.name = "Moonkin PvP"
      end)
      assert.equal("Moonkin PvP", ns.Character.buildProfile().specName)
    end)
  end)
end)

describe("secret values", function()
  it("are never stored in ZestwickDB", function()
    local game = Client.new((function()
      local f = Fixtures.druid()
      f.player.race = Secrets.secret("Secret Race")
      f.gear[2].link = Secrets.secret(f.gear[2].link .. "|r")
      f.gear[1].enchantText = Secrets.secret("Enchanted: secret enchant")
      f.professions[1].name = Secrets.secret("Secret Alchemy")
      f.guild.members[2].zone = Secrets.secret("Secret Zone")
      f.guild.members[3].name = Secrets.secret("Secret Cy")
      return f
    end)()):login()
    game:advance(15)
    game:slash("/zw export")
    local db = game:db()
    assert.same({}, Secrets.find(db))
    local p = db.characters["Ann-LivingFlame"]
    assert.is_true(p.secretsBlocked)
    assert.is_nil(p.race)
    assert.is_nil(p.gear[1].enchant)
    assert.equal(2545, p.gear[1].enchantId)
    assert.same({ "Herbalism" }, p.professions)
    assert.equal(2, #db.guild.members)
    assert.is_nil(db.guild.members[2].zone)
  end)
end)

-- Asks for the guild roster as the addon does and lets it arrive.
local function rosterArrived(game)
  game.env.C_GuildInfo.GuildRoster()
  game:advance(1)
end

describe("the guild roster", function()
  it("stores the members with normalized classes", function()
    local game, ns = loaded()
    rosterArrived(game)
    assert.equal(3, ns.captureGuild())
    local guild = game:db().guild
    assert.equal(game:unixTime(), guild.at)
    assert.equal(3, guild.count)
    assert.same({ name = "Bo-LivingFlame", rank = "Raider", rankIndex = 3, level = 60, className = "Warrior",
      zone = "Molten Core", online = true }, guild.members[2])
    assert.equal("Mage", guild.members[3].className)
    assert.is_false(guild.members[3].online)
  end)

  it("stops at 1 000 members and keeps the client's count", function()
    local game, ns = loaded(function(f)
      local members = {}
      for i = 1, 1200 do members[i] = { name = "M" .. i, rank = "R", rankIndex = 1, level = 60, online = false } end
      f.guild = { count = 1200, members = members }
    end)
    rosterArrived(game)
    assert.equal(1000, ns.captureGuild())
    assert.equal(1200, game:db().guild.count)
    assert.equal("M1000", game:db().guild.members[1000].name)
  end)

  it("gives nothing without members and keeps the last capture", function()
    local game, ns = loaded(function(f)
      f.guild = nil
      f.db = { guild = { at = 5, count = 1, members = { { name = "Old" } } } }
    end)
    assert.is_nil(ns.captureGuild())
    assert.equal("Old", game:db().guild.members[1].name)
  end)
end)

describe("recipes saved in the old format", function()
  it("are not merged into profiles before a profession window is read", function()
    local game = Client.new((function()
      local f = Fixtures.druid()
      f.db = { professionDetail = { ["Ann-LivingFlame"] = { Alchemy = { recipes = { { name = "Old Elixir" } } } } } }
      return f
    end)()):login()
    local detail = game:db().characters["Ann-LivingFlame"].professionDetail
    assert.equal("Alchemy", detail[1].name)
    assert.is_nil(detail[1].recipes)
  end)
end)
