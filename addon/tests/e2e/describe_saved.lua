-- Loads a SavedVariables file the way the companion does (Lua 5.4, nothing
-- but the file) and prints what ZestwickDB holds, one "key type" line per
-- top-level member, sorted.
--
--   lua5.4 addon/tests/e2e/describe_saved.lua FILE
local path = assert(arg[1], "usage: describe_saved.lua FILE")
local env = {}
assert(loadfile(path, "t", env))()
local db = env.ZestwickDB
if type(db) ~= "table" then
  io.write("ZestwickDB ", type(db), "\n")
  os.exit(1)
end
local keys = {}
for key in pairs(db) do keys[#keys + 1] = key end
table.sort(keys)
for _, key in ipairs(keys) do
  local value = db[key]
  local kind = math.type(value) or type(value)
  io.write(key, " ", kind, "\n")
end
