-- Secret values of the stand-in client: values the client hands out but
-- marks as secret (the real client does this for some texts during combat).
-- A secret is a value of its own kind: `type` reports the kind of the value
-- it hides (the client's `type` does the same), but comparing it, joining it
-- into text, indexing it (so calling string methods on it), measuring its
-- length or doing arithmetic with it raises an error, as in the game. A test
-- makes one with `secret(text)`; `issecretvalue` reports it. Secrets are
-- known by identity in a weak table, so nothing carries over between tests.
local Secrets = {}

local hidden = setmetatable({}, { __mode = "k" })

local function misuse(what)
  return function() error("attempt to " .. what .. " a secret value", 2) end
end

local template = newproxy(true)
do
  local mt = getmetatable(template)
  mt.__index = misuse("index")
  mt.__newindex = misuse("index")
  mt.__concat = misuse("concatenate")
  mt.__lt = misuse("compare")
  mt.__le = misuse("compare")
  mt.__eq = misuse("compare")
  mt.__len = misuse("get the length of")
  mt.__call = misuse("call")
  for _, op in ipairs({ "__add", "__sub", "__mul", "__div", "__mod", "__pow", "__unm" }) do
    mt[op] = misuse("perform arithmetic on")
  end
  mt.__tostring = function() return "<secret>" end
end

-- A secret standing for `value` (usually a text).
function Secrets.secret(value)
  local proxy = newproxy(template)
  hidden[proxy] = { value = value }
  return proxy
end

function Secrets.issecretvalue(value)
  return hidden[value] ~= nil
end

-- The client's `type`: a secret reports the kind of the value it hides.
function Secrets.type(value)
  local entry = hidden[value]
  if entry then return type(entry.value) end
  return type(value)
end

-- The text a secret hides (for the stand-in's own use, never the addon's).
function Secrets.reveal(value)
  local entry = hidden[value]
  if entry then return entry.value end
  return value
end

-- Every secret found anywhere in a value (tables walked), as a list.
function Secrets.find(value, found, seen)
  found, seen = found or {}, seen or {}
  if hidden[value] then
    found[#found + 1] = value
  elseif type(value) == "table" and not seen[value] then
    seen[value] = true
    for k, v in pairs(value) do
      Secrets.find(k, found, seen)
      Secrets.find(v, found, seen)
    end
  end
  return found
end

return Secrets
