-- The stand-in client's profession functions: profession lines (modern
-- GetProfessions or older skill lines), the profession window (modern
-- C_TradeSkillUI or the older trade-skill rows) and the older craft window.
-- Window contents are read from the fixture at call time, so a test opens a
-- window by setting fixture.tradeSkill, fixture.tradeWindow or
-- fixture.craftWindow.
local ProfessionApi = {}

local function itemLink(itemId, name, colour)
  if not itemId then return nil end
  return ("|cff%s|Hitem:%d::::::::60:::::|h[%s]|h|r"):format(colour or "ffffff", itemId, name or "Item")
end
ProfessionApi.itemLink = itemLink

local function recipeLink(spellId, name)
  if not spellId then return nil end
  return ("|cffffd000|Henchant:%d|h[%s]|h|r"):format(spellId, name or "Recipe")
end

local function installLines(env, fixture)
  if fixture.professions then
    env.GetProfessions = function()
      local p = fixture.professions
      return p[1] and 1, p[2] and 2, p[3] and 3, p[4] and 4, p[5] and 5, p[6] and 6
    end
    env.GetProfessionInfo = function(index)
      local line = fixture.professions[index]
      if line then return line.name, line.icon, line.skill, line.max, 0, 0, 0 end
    end
  end
  if fixture.skillLines then
    env.GetNumSkillLines = function() return #fixture.skillLines end
    env.GetSkillLineInfo = function(i)
      local line = fixture.skillLines[i]
      if line then return line.name, line.header == true, true, line.rank or 0, 0, 0, line.max or 0 end
    end
  end
end

local function installModernWindow(env, fixture)
  local function recipe(id)
    for _, r in ipairs(fixture.tradeSkill and fixture.tradeSkill.recipes or {}) do
      if r.id == id then return r end
    end
  end
  env.C_TradeSkillUI = {
    GetBaseProfessionInfo = function()
      return fixture.tradeSkill and fixture.tradeSkill.base or { professionID = 0 }
    end,
    GetChildProfessionInfo = function()
      return fixture.tradeSkill and fixture.tradeSkill.child or { professionID = 0 }
    end,
    GetAllRecipeIDs = function()
      local ids = {}
      for i, r in ipairs(fixture.tradeSkill and fixture.tradeSkill.recipes or {}) do ids[i] = r.id end
      return ids
    end,
    GetRecipeInfo = function(id)
      local r = recipe(id)
      if r then return { recipeID = id, name = r.name, learned = r.learned ~= false } end
    end,
    GetRecipeItemLink = function(id)
      local r = recipe(id)
      return r and itemLink(r.itemId, r.name)
    end,
    GetProfessionInfoByRecipeID = function(id)
      local r = recipe(id)
      if r then return { professionName = r.profession, parentProfessionName = r.parentProfession } end
    end,
  }
end

-- The link functions of an older window's rows ({ name, type, itemId, spellId }).
local function rowLinks(rows)
  return function(i)
    local row = rows()[i]
    return row and itemLink(row.itemId, row.name)
  end, function(i)
    local row = rows()[i]
    return row and recipeLink(row.spellId, row.name)
  end
end

-- The older window lists rows under headers; a header the player collapsed
-- (collapsed = true) hides its rows until it is expanded. Expanding or
-- collapsing fires TRADE_SKILL_UPDATE at once, as the game's window does.
local function installOlderWindow(env, fixture, client)
  local function allRows() return fixture.tradeWindow and fixture.tradeWindow.rows or {} end
  local function rows()
    local visible, hidden = {}, false
    for _, row in ipairs(allRows()) do
      if row.type == "header" then
        hidden = row.collapsed == true
        visible[#visible + 1] = row
      elseif not hidden then
        visible[#visible + 1] = row
      end
    end
    return visible
  end
  local function setCollapsed(index, collapsed)
    local visible = rows()
    for i, row in ipairs(visible) do
      if row.type == "header" and (index == 0 or index == i) then row.collapsed = collapsed or nil end
    end
    client.tradeSkillUpdates = (client.tradeSkillUpdates or 0) + 1
    client:fire("TRADE_SKILL_UPDATE")
  end
  env.GetTradeSkillLine = function()
    local line = fixture.tradeWindow and fixture.tradeWindow.line
    if line then return line[1], line[2], line[3] end
    return "UNKNOWN", 0, 0
  end
  env.ExpandTradeSkillSubClass = function(index) setCollapsed(index, false) end
  env.CollapseTradeSkillSubClass = function(index) setCollapsed(index, true) end
  env.GetNumTradeSkills = function() return #rows() end
  env.GetTradeSkillInfo = function(i)
    local row = rows()[i]
    if row then return row.name, row.type or "easy", 0, row.type == "header" and not row.collapsed end
  end
  env.GetTradeSkillItemLink, env.GetTradeSkillRecipeLink = rowLinks(rows)
end

local function installCraftWindow(env, fixture)
  local function rows() return fixture.craftWindow and fixture.craftWindow.rows or {} end
  env.GetCraftDisplaySkillLine = function()
    local line = fixture.craftWindow and fixture.craftWindow.line
    if line then return line[1], line[2], line[3] end
  end
  env.GetNumCrafts = function() return #rows() end
  env.GetCraftInfo = function(i)
    local row = rows()[i]
    if row then return row.name, "", row.type or "optimal", 0, false, 0, 1 end
  end
  env.GetCraftItemLink, env.GetCraftRecipeLink = rowLinks(rows)
end

function ProfessionApi.install(env, fixture, client)
  local features = fixture.client or {}
  installLines(env, fixture)
  if features.modernTradeSkill or fixture.tradeSkill then installModernWindow(env, fixture) end
  if features.olderTradeSkill or fixture.tradeWindow then installOlderWindow(env, fixture, client) end
  if features.craft or fixture.craftWindow then installCraftWindow(env, fixture) end
end

return ProfessionApi
