local Client = require("client")
local Fixtures = require("fixtures")
local json = require("dkjson")

local URL_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"

-- Decodes URL-safe Base64 without padding.
local function fromBase64url(text)
  local values = {}
  for i = 1, #text do
    local index = URL_ALPHABET:find(text:sub(i, i), 1, true)
    assert(index, "not a URL-safe Base64 letter: " .. text:sub(i, i))
    values[#values + 1] = index - 1
  end
  local bytes = {}
  for i = 1, #values, 4 do
    local a, b, c, d = values[i], values[i + 1] or 0, values[i + 2], values[i + 3]
    local n = a * 262144 + b * 4096 + (c or 0) * 64 + (d or 0)
    bytes[#bytes + 1] = string.char(math.floor(n / 65536) % 256)
    if c then bytes[#bytes + 1] = string.char(math.floor(n / 256) % 256) end
    if d then bytes[#bytes + 1] = string.char(n % 256) end
  end
  return table.concat(bytes)
end

local loaded = require("games").loaded

describe("the JSON encoder", function()
  local ns
  before_each(function() ns = select(2, loaded()) end)

  local cases = {
    { "nil", nil, "null" },
    { "booleans", { true, false }, "[true,false]" },
    { "integral numbers", { 0, -3, 60, 2 ^ 52 }, "[0,-3,60,4503599627370496]" },
    { "other numbers with four decimals", { 70.5, 1 / 3, 2 ^ 53 }, "[70.5000,0.3333,9007199254740992.0000]" },
    { "NaN and infinities", { 0 / 0, math.huge, -math.huge }, "[null,null,null]" },
    { "escaped text", 'a"b\\c\nd\re\tf', '"a\\"b\\\\c\\nd\\re\\tf"' },
    { "other control characters", "x\1y", '"x\\u0001y"' },
    { "an empty table", {}, "{}" },
    { "a sequence", { "a", { 1 } }, '["a",[1]]' },
    { "an object", { name = "Ann" }, '{"name":"Ann"}' },
    { "a table with holes, text keys only", { [1] = "a", [3] = "c", k = "v" }, '{"k":"v"}' },
    { "functions", { print }, "[null]" },
  }
  for _, case in ipairs(cases) do
    it("writes " .. case[1], function()
      assert.equal(case[3], ns.toJson(case[2]))
    end)
  end
end)

describe("URL-safe Base64", function()
  it("uses - and _ and no padding", function()
    local _, ns = loaded()
    assert.equal("", ns.base64url(""))
    assert.equal("Zg", ns.base64url("f"))
    assert.equal("Zm8", ns.base64url("fo"))
    assert.equal("Zm9v", ns.base64url("foo"))
    assert.equal("-_8", ns.base64url("\251\255"))
  end)
end)

describe("the export code", function()
  local function exported()
    local fixture = Fixtures.druid()
    fixture.tradeSkill = {
      base = { professionName = "Alchemy", skillLevel = 300, maxSkillLevel = 300 },
      recipes = { { id = 2330, name = "Minor Healing Potion", itemId = 118 } },
    }
    local game = Client.new(fixture):login()
    game:advance(11)
    game:slash("/zw export")
    return game, game:db().lastCode
  end

  it("carries the profile without recipes and decodes back to it", function()
    local game, code = exported()
    local profile = game:db().characters["Ann-LivingFlame"]
    assert.is_not_nil(profile.professionDetail[1].recipes)
    assert.equal("ZW1:", code:sub(1, 4))
    assert.is_nil(code:find("[=+/]"))
    local decoded = json.decode(fromBase64url(code:sub(5)))

    local expected = Client.deepCopy(profile)
    for _, line in ipairs(expected.professionDetail) do
      line.recipes, line.capturedAt = nil, nil
    end
    assert.same(expected, decoded)
    assert.is_nil(fromBase64url(code:sub(5)):find("Minor Healing Potion", 1, true))
  end)

  it("takes the keyboard for /zw export, not every time the page shows", function()
    local game, code = exported()
    local box = game.ns.pages.export.code
    assert.equal(code, box:GetText())
    assert.is_true(box:HasFocus())
    box:ClearFocus()
    -- Back to the page from the sidebar, and redrawn by something arriving.
    game.ns.openMain("log")
    game.ns.openMain("export")
    game.ns.refreshActivePage()
    assert.is_false(box:HasFocus())
    -- Esc, with no box holding the keyboard, closes the window.
    game:pressEscape()
    assert.is_false(game.ns.mainFrame:IsShown())
  end)

  it("leaves the stored profile's recipes in place", function()
    local game = exported()
    local recipes = game:db().characters["Ann-LivingFlame"].professionDetail[1].recipes
    assert.equal("Minor Healing Potion", recipes[1].name)
  end)
end)
