-- Secret values of the stand-in client: texts the client hands out but marks
-- as secret (the real client does this for some texts during combat). A test
-- makes one with `secret(text)`; `issecretvalue` reports it.
local Secrets = { marked = {} }

function Secrets.secret(text)
  Secrets.marked[text] = true
  return text
end

function Secrets.issecretvalue(value)
  return Secrets.marked[value] == true
end

-- Every secret text found anywhere in a value (tables walked), as a list.
function Secrets.find(value, found, seen)
  found, seen = found or {}, seen or {}
  if type(value) == "string" then
    if Secrets.marked[value] then found[#found + 1] = value end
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
