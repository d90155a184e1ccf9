-- A player logs in with the data addon the companion wrote: the stand-in
-- client loads the character's SavedVariables file and data.lua, the player
-- opens "/zw assignments", and logging out writes the SavedVariables file
-- back the way the game does. Prints what the assignments page shows, one
-- tab-separated line each: "job", title, detail; "texture", path; "note",
-- text; "acks", count. Used by the end-to-end test across both programs.
--
--   lua5.1 addon/tests/e2e/read_assignments.lua CLIENT-FOLDER ACCOUNT NAME CLASS REALM
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
package.path = here .. "/../support/?.lua;" .. package.path

local Client = require("client")
local Fixtures = require("fixtures")

local folder, account, name, className, realm = arg[1], arg[2], arg[3], arg[4], arg[5]
assert(folder and account and name and className and realm,
  "usage: read_assignments.lua CLIENT-FOLDER ACCOUNT NAME CLASS REALM")

local function readAll(path)
  local file = assert(io.open(path, "rb"))
  local text = file:read("*a")
  file:close()
  return text
end

local savedPath = folder .. "/WTF/Account/" .. account .. "/SavedVariables/Zestwick.lua"
local dataChunk = assert(loadstring(readAll(folder .. "/Interface/AddOns/ZestwickData/data.lua"), "=data.lua"))
local dataEnv = {}
setfenv(dataChunk, dataEnv)
dataChunk()

local fixture = Fixtures.druid()
fixture.epoch = os.time()
fixture.player = { name = name, realm = realm, normalizedRealm = realm, className = className,
  classFile = className:upper(), race = "Orc", level = 60 }
fixture.data = dataEnv.ZestwickData

local game = Client.new(fixture, readAll(savedPath)):login()
game:advance(15)
game:slash("/zw assignments")

local ns = game.ns
local rows = ns.Assignments.rows()
for _, row in ipairs(rows) do
  if row.kind == "job" then
    print(table.concat({ "job", row.title, row.detail }, "\t"))
  elseif row.kind == "mapPicture" then
    for _, map in ipairs(row.textures) do print("texture\t" .. map.texture) end
  elseif row.kind == "text" then
    print("note\t" .. row.text)
  end
end
local acks = 0
for _ in pairs(game:db().acks) do acks = acks + 1 end
print("acks\t" .. acks)

game:logout()
game:writeSavedVariables(savedPath)
