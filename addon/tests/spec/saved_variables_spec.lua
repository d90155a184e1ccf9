local Client = require("client")
local Fixtures = require("fixtures")
local SavedVariables = require("saved_variables")

local E2E = "tests/e2e/"

local function tempPath()
  local path = os.tmpname()
  finally(function() os.remove(path) end)
  return path
end

-- Runs a command; its output and whether it exited with 0.
local function run(command)
  local pipe = assert(io.popen(command .. ' 2>&1; echo "exit $?"'))
  local out = pipe:read("*a")
  pipe:close()
  local body, status = out:match("^(.-)exit (%d+)\n$")
  return body, status == "0"
end

-- "key type" lines of ZestwickDB as Lua 5.4 sees the file, as a map.
local function describeIn54(path)
  local out = run("lua5.4 " .. E2E .. "describe_saved.lua " .. path)
  local members = {}
  for key, kind in out:gmatch("(%S+) (%S+)\n") do members[key] = kind end
  return members, out
end

describe("the SavedVariables writer", function()
  it("writes tables the way the game does", function()
    local text = SavedVariables.write({ "ZestwickDB" }, { ZestwickDB = {
      list = { "a", { at = 5 } }, empty = {}, flag = true, ratio = 0.1, [7] = "seven",
    } })
    assert.equal(table.concat({
      "",
      "ZestwickDB = {",
      '\t[7] = "seven",',
      '\t["empty"] = {',
      "\t},",
      '\t["flag"] = true,',
      '\t["list"] = {',
      '\t\t"a", -- [1]',
      "\t\t{",
      '\t\t\t["at"] = 5,',
      "\t\t}, -- [2]",
      "\t},",
      '\t["ratio"] = 0.1,',
      "}",
      "",
    }, "\n"), text)
  end)

  it("writes a missing table as nil", function()
    assert.equal("\nZestwickDB = nil\n", SavedVariables.write({ "ZestwickDB" }, {}))
  end)

  it("writes texts and numbers that Lua 5.4 reads back unchanged", function()
    local path = tempPath()
    local tricky = 'quote " backslash \\ newline \n return \r tab \t bell \7 ümlaut ✓'
    local file = assert(io.open(path, "wb"))
    file:write(SavedVariables.write({ "ZestwickDB" }, { ZestwickDB = { text = tricky, third = 1 / 3, big = 2 ^ 40 } }))
    file:close()
    local check = ("lua5.4 -e 'dofile(%q); local db = ZestwickDB; "
      .. "io.write(db.text == %q and \"same\" or \"differs\", \" \", math.type(db.big), \" \", "
      .. "db.third == 1/3 and \"exact\" or \"inexact\")'"):format(path, tricky)
    local out, ok = run(check)
    assert.is_true(ok, out)
    assert.equal("same integer exact", out)
  end)
end)

describe("the file written after a first login", function()
  it("holds at least the members a first login writes, readable by Lua 5.4", function()
    local path = tempPath()
    local out, ok = run("lua5.1 " .. E2E .. "first_login.lua " .. path)
    assert.is_true(ok, out)
    local members, raw = describeIn54(path)
    for key, kind in pairs({
      schemaVersion = "integer", characters = "table", acks = "table", settings = "table", wishlist = "table",
      wishlistRemoved = "table", addonVersion = "string", protocol = "integer", log = "table",
    }) do
      assert.equal(kind, members[key], key .. " in\n" .. raw)
    end
  end)

  it("round-trips through a reload unchanged", function()
    local game = Client.new(Fixtures.druid()):login()
    game:advance(15)
    local before = Client.deepCopy(game:db())
    local text = game:logout()
    assert.same(before, SavedVariables.read(text).ZestwickDB)
  end)

  it("keeps an older schema version", function()
    local fixture = Fixtures.druid()
    fixture.db = { schemaVersion = 1 }
    local game = Client.new(fixture):login():reload()
    assert.equal(1, game:db().schemaVersion)
  end)

  it("holds two characters of one account under their own keys", function()
    local game = Client.new(Fixtures.druid()):login()
    game.fixture.player = { name = "Bea", realm = "Soulseeker", normalizedRealm = "Soulseeker", classFile = "MAGE",
      className = "Mage", level = 12 }
    game = game:reload()
    local path = tempPath()
    game:logout()
    game:writeSavedVariables(path)
    local characters = SavedVariables.read(io.open(path):read("*a")).ZestwickDB.characters
    assert.equal("Ann", characters["Ann-LivingFlame"].name)
    assert.equal("Mage", characters["Bea-Soulseeker"].className)
  end)
end)
