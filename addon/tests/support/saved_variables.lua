-- SavedVariables files as the game client writes them on logout: one
-- assignment per saved global, tables written as nested constructors with
-- tab indentation, positional entries first (each followed by "-- [n]"), then
-- the other keys as `["key"] = value,` lines.
local SavedVariables = {}

local format, floor, huge = string.format, math.floor, math.huge

local function quote(text)
  return '"' .. text:gsub('[%c"\\]', function(c)
    if c == "\n" then return "\\n" end
    if c == "\r" then return "\\r" end
    if c == '"' or c == "\\" then return "\\" .. c end
    return format("\\%03d", c:byte())
  end) .. '"'
end

local function numberText(n)
  if n ~= n then return "0/0" end
  if n == huge then return "1/0" end
  if n == -huge then return "-1/0" end
  if n == floor(n) and math.abs(n) < 2 ^ 53 then return format("%.0f", n) end
  for digits = 14, 17 do
    local text = format("%." .. digits .. "g", n)
    if tonumber(text) == n then return text end
  end
end

local function keyText(key)
  if type(key) == "string" then return "[" .. quote(key) .. "]" end
  if type(key) == "number" then return "[" .. numberText(key) .. "]" end
  if type(key) == "boolean" then return "[" .. tostring(key) .. "]" end
end

local function keyOrder(a, b)
  local ta, tb = type(a), type(b)
  if ta ~= tb then return ta < tb end
  if ta == "boolean" then return tostring(a) < tostring(b) end
  return a < b
end

local writeValue

local function writeTable(out, tbl, depth)
  local inner = string.rep("\t", depth + 1)
  out[#out + 1] = "{\n"
  local count = 0
  while tbl[count + 1] ~= nil do count = count + 1 end
  for i = 1, count do
    out[#out + 1] = inner
    writeValue(out, tbl[i], depth + 1)
    out[#out + 1] = ", -- [" .. i .. "]\n"
  end
  local keys = {}
  for key in pairs(tbl) do
    local positional = type(key) == "number" and key >= 1 and key <= count and key == floor(key)
    if not positional and keyText(key) then keys[#keys + 1] = key end
  end
  table.sort(keys, keyOrder)
  for _, key in ipairs(keys) do
    local value = tbl[key]
    local kind = type(value)
    if kind == "table" or kind == "string" or kind == "number" or kind == "boolean" then
      out[#out + 1] = inner .. keyText(key) .. " = "
      writeValue(out, value, depth + 1)
      out[#out + 1] = ",\n"
    end
  end
  out[#out + 1] = string.rep("\t", depth) .. "}"
end

function writeValue(out, value, depth)
  local kind = type(value)
  if kind == "table" then
    writeTable(out, value, depth)
  elseif kind == "string" then
    out[#out + 1] = quote(value)
  elseif kind == "number" then
    out[#out + 1] = numberText(value)
  elseif kind == "boolean" then
    out[#out + 1] = tostring(value)
  else
    out[#out + 1] = "nil"
  end
end

-- The file text for the given globals, written in the order of `names`.
function SavedVariables.write(names, globals)
  local out = { "\n" }
  for _, name in ipairs(names) do
    out[#out + 1] = name .. " = "
    writeValue(out, globals[name], 0)
    out[#out + 1] = "\n"
  end
  return table.concat(out)
end

-- Runs a SavedVariables text in an empty environment; answers its globals.
function SavedVariables.read(text)
  local chunk = assert(loadstring(text, "=SavedVariables"))
  local globals = {}
  setfenv(chunk, globals)
  chunk()
  return globals
end

return SavedVariables
