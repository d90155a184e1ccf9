-- Loads Lua literals the way the game loads data.lua (Lua 5.1) and prints each
-- resulting value in a canonical form, one line per literal.
--
--   lua5.1 lua51_load_literals.lua FILE
--
-- FILE holds records "<length>\n<literal bytes>". Each literal is loaded as
-- "return <literal>" in an environment where reading or writing any global,
-- or calling a string method, raises an error; such a literal, one that does
-- not load, or one that gives other than exactly one value prints "error ...".
local data
do
  local f = assert(io.open(arg[1], "rb"))
  data = f:read("*a")
  f:close()
end

local format, byte, gsub, find, sub = string.format, string.byte, string.gsub, string.find, string.sub
local concat, sort = table.concat, table.sort

local function hex(s)
  return (gsub(s, ".", function(c) return format("%02x", byte(c)) end))
end

local function number(x)
  if x == 0 then return "n:0" end
  return "n:" .. format("%.17g", x)
end

local function canonical(v)
  local t = type(v)
  if t == "nil" then return "nil" end
  if t == "boolean" then return tostring(v) end
  if t == "number" then return number(v) end
  if t == "string" then return "s:" .. hex(v) end
  if t ~= "table" then return "?" .. t end
  local entries = {}
  for k, value in pairs(v) do
    local key
    if type(k) == "number" then key = number(k)
    elseif type(k) == "string" then key = "s:" .. hex(k)
    else key = "?" .. type(k) end
    entries[#entries + 1] = key .. "=" .. canonical(value)
  end
  sort(entries)
  return "{" .. concat(entries, ";") .. "}"
end

local touched = nil
local trap = setmetatable({}, {
  __index = function(_, k) touched = "global read " .. tostring(k); error(touched) end,
  __newindex = function(_, k) touched = "global write " .. tostring(k); error(touched) end,
})
local string_meta = getmetatable("")
local string_index = string_meta.__index

local function pack(...) return select("#", ...), { ... } end

local out = {}
local pos = 1
while pos <= #data do
  local nl = find(data, "\n", pos, true)
  local len = tonumber(sub(data, pos, nl - 1))
  local text = sub(data, nl + 1, nl + len)
  pos = nl + len + 1
  local chunk, err = loadstring("return " .. text, "=literal")
  if not chunk then
    out[#out + 1] = "error load " .. gsub(err, "\n", " ")
  else
    setfenv(chunk, trap)
    touched = nil
    string_meta.__index = function(_, k) touched = "string method " .. tostring(k); error(touched) end
    local n, results = pack(pcall(chunk))
    string_meta.__index = string_index
    if touched then
      out[#out + 1] = "error ran code: " .. touched
    elseif not results[1] then
      out[#out + 1] = "error run " .. tostring(results[2])
    elseif n ~= 2 then
      out[#out + 1] = "error gave " .. (n - 1) .. " values"
    else
      out[#out + 1] = canonical(results[2])
    end
  end
end
io.write(concat(out, "\n"), "\n")
