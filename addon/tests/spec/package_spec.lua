-- The shipped addon folder: its table of contents, its files and its media.
local lfs = require("lfs")
local Client = require("client")

local ADDON = Client.ADDON_DIR

-- The full load order; files of later parts join the table of contents when they exist.
local LOAD_ORDER = {
  "Core.lua", "Theme.lua", "Motion.lua", "Capture.lua", "Data.lua", "Raid.lua", "Loot.lua", "Comms.lua",
  "TestRaid.lua", "UIKit.lua", "Window.lua", "Pages\\Assignments.lua", "Pages\\RaidNight.lua",
  "Pages\\Wishlist.lua", "Pages\\Bis.lua", "Pages\\Loot.lua", "Pages\\History.lua", "Pages\\Sync.lua",
  "Pages\\Export.lua", "Chrome.lua", "Commands.lua", "Events.lua",
}

local function readAll(path)
  local file = assert(io.open(path, "rb"))
  local bytes = file:read("*a")
  file:close()
  return bytes
end

-- Every file under the addon folder, relative, with "/" separators.
local function files(dir, prefix, out)
  out = out or {}
  for entry in lfs.dir(dir) do
    if entry ~= "." and entry ~= ".." then
      local path, rel = dir .. "/" .. entry, (prefix and prefix .. "/" or "") .. entry
      if lfs.attributes(path, "mode") == "directory" then files(path, rel, out) else out[#out + 1] = rel end
    end
  end
  return out
end

describe("the table of contents", function()
  it("starts with the addon's header lines", function()
    local toc = readAll(ADDON .. "/Zestwick.toc")
    assert.equal(table.concat({
      "## Interface: 16001",
      "## Title: Zestwick",
      "## Notes: Syncs characters, guild/raid rosters and raid assignments with the Zestwick Companion app",
      "## Author: Zestwick",
      "## Version: 0.18.2",
      "## X-Companion-Protocol: 1",
      "## IconTexture: Interface\\AddOns\\Zestwick\\Media\\Zestwick.tga",
      "## AddonCompartmentFunc: Zestwick_OnCompartmentClick",
      "## AddonCompartmentFuncOnEnter: Zestwick_OnCompartmentEnter",
      "## AddonCompartmentFuncOnLeave: Zestwick_OnCompartmentLeave",
      "## SavedVariables: ZestwickDB",
      "",
    }, "\n"), toc:sub(1, #toc:match("^(.-\n)\n")))
  end)

  it("lists every Lua file of the addon once, in load order", function()
    local present = {}
    for _, rel in ipairs(files(ADDON)) do
      if rel:match("%.lua$") then present[rel:gsub("/", "\\")] = true end
    end
    local expected = {}
    for _, file in ipairs(LOAD_ORDER) do
      if present[file] then
        expected[#expected + 1] = file
        present[file] = nil
      end
    end
    assert.same({}, present)
    assert.same(expected, Client.tocFiles())
  end)
end)

describe("the addon folder", function()
  it("holds only what the game loads", function()
    for _, rel in ipairs(files(ADDON)) do
      local shipped = rel == "Zestwick.toc" or rel:match("^[%w\\/]+%.lua$") or rel:match("^Media/[%w]+%.tga$")
        or rel == "Media/Fonts/Cinzel-Bold.ttf" or rel == "Media/Fonts/Cinzel-OFL.txt"
      assert.truthy(shipped, rel)
      assert.is_nil(rel:lower():find("spec"), rel)
    end
  end)

  it("has the icon its generator draws", function()
    local path = os.tmpname()
    finally(function() os.remove(path) end)
    assert.equal(0, os.execute("lua5.1 tools/make_icon.lua " .. path))
    local icon = readAll(ADDON .. "/Media/Zestwick.tga")
    assert.equal(readAll(path), icon)
    assert.equal(18 + 128 * 128 * 4, #icon)
    assert.same({ 2, 128, 0, 128, 0, 32 }, { icon:byte(3), icon:byte(13, 17) })
  end)

  it("has the artwork its generator draws", function()
    local dir = io.popen("mktemp -d"):read("*l")
    finally(function() os.execute("rm -rf '" .. dir .. "'") end)
    assert.equal(0, os.execute("lua5.1 tools/make_art.lua '" .. dir .. "'"))
    local cases = {
      { "Banner.tga", 1024, 128 }, { "Glow.tga", 64, 64 }, { "GradientH.tga", 256, 2 },
      { "GradientV.tga", 2, 256 }, { "Ring.tga", 128, 128 },
    }
    for _, case in ipairs(cases) do
      local shipped = readAll(ADDON .. "/Media/" .. case[1])
      assert.equal(readAll(dir .. "/" .. case[1]), shipped, case[1])
      assert.equal(18 + case[2] * case[3] * 4, #shipped, case[1])
      assert.same({ 2, case[2] % 256, math.floor(case[2] / 256), case[3] % 256, math.floor(case[3] / 256), 32 },
        { shipped:byte(3), shipped:byte(13, 17) }, case[1])
    end
  end)

  it("has Cinzel Bold as a TrueType font with its licence", function()
    local font = readAll(ADDON .. "/Media/Fonts/Cinzel-Bold.ttf")
    assert.equal("\0\1\0\0", font:sub(1, 4))
    local licence = readAll(ADDON .. "/Media/Fonts/Cinzel-OFL.txt")
    assert.truthy(licence:find("SIL OPEN FONT LICENSE Version 1.1", 1, true))
    assert.truthy(licence:find("Cinzel Project Authors", 1, true))
  end)
end)
