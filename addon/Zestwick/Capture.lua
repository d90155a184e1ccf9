-- Capture: the player's character profile (gear, talents, specialization,
-- professions with saved recipes), the guild roster, and the export code.
-- Every client reading has an ordered list of ways to get its answer, since
-- talent and profession interfaces differ between clients.
local _, ns = ...

local type, pairs, ipairs, tostring, tonumber = type, pairs, ipairs, tostring, tonumber
local floor, min, max, ceil, abs = math.floor, math.min, math.max, math.ceil, math.abs
local format, concat, sort = string.format, table.concat, table.sort
local try, api, pack, number = ns.try, ns.api, ns.pack, ns.number
local safeString, isSecret = ns.safeString, ns.isSecret

local Character = {}
ns.Character = Character

-- The last interfaces used, for "/zw debug".
Character.talentSource = nil
Character.recipeSource = nil

Character.CLASSIC_TREES = {
  DRUID = { "Balance", "Feral Combat", "Restoration" },
  HUNTER = { "Beast Mastery", "Marksmanship", "Survival" },
  MAGE = { "Arcane", "Fire", "Frost" },
  PALADIN = { "Holy", "Protection", "Retribution" },
  PRIEST = { "Discipline", "Holy", "Shadow" },
  ROGUE = { "Assassination", "Combat", "Subtlety" },
  SHAMAN = { "Elemental", "Enhancement", "Restoration" },
  WARLOCK = { "Affliction", "Demonology", "Destruction" },
  WARRIOR = { "Arms", "Fury", "Protection" },
}

local PROFESSION_NAMES = {}
for _, name in ipairs({ "Alchemy", "Blacksmithing", "Enchanting", "Engineering", "Herbalism",
  "Leatherworking", "Mining", "Skinning", "Tailoring", "Jewelcrafting", "Inscription",
  "Cooking", "First Aid", "Fishing" }) do
  PROFESSION_NAMES[name] = true
end

local MAX_RECIPES, MAX_ROWS, MAX_TREES, MAX_TREE_TALENTS, MAX_GUILD = 400, 600, 4, 40, 1000
local ENCHANT_LINE_TYPE = 15

---------------------------------------------------------------------------
-- Links, classes and icons
---------------------------------------------------------------------------
do
  local function usableLink(link)
    if type(link) ~= "string" or isSecret(link) then return nil end
    return link
  end

  function ns.itemIdFromLink(link)
    link = usableLink(link)
    local id = link and link:match("|Hitem:(%d+)")
    return id and tonumber(id)
  end

  function ns.itemNameFromLink(link)
    link = usableLink(link)
    local name = link and link:match("%[(.-)%]")
    if name == "" then return nil end
    return name
  end

  -- The colon-separated fields after "|Hitem:", empty fields kept in place.
  local function linkFields(link)
    local body = link:match("|Hitem:([^|]*)")
    if not body then return nil end
    local fields, n, start = {}, 0, 1
    while true do
      local colon = body:find(":", start, true)
      n = n + 1
      fields[n] = body:sub(start, colon and colon - 1 or nil)
      if not colon then break end
      start = colon + 1
    end
    return fields
  end

  -- Enchant id, gem ids and quality colour of an item link.
  function Character.parseLink(link)
    link = usableLink(link)
    if not link then return nil end
    local fields = linkFields(link)
    local enchantId, gems
    if fields then
      local enchant = tonumber(fields[2])
      if enchant and enchant > 0 then enchantId = enchant end
      for i = 3, 6 do
        local gem = tonumber(fields[i])
        if gem and gem > 0 then
          gems = gems or {}
          gems[#gems + 1] = gem
        end
      end
    end
    local quality = link:match("|c[fF][fF](%x%x%x%x%x%x)|Hitem:")
    return enchantId, gems, quality and quality:lower()
  end

  function ns.normalizeClassName(fileName, localized)
    if type(fileName) == "string" and not isSecret(fileName) then
      local english = ns.CLASS_BY_FILE[fileName:upper()]
      if english then return english end
    end
    localized = safeString(localized)
    if not localized then return nil end
    local lower = localized:lower()
    for _, english in pairs(ns.CLASS_BY_FILE) do
      if english:lower() == lower then return english end
    end
    return localized
  end

  function ns.classColor(className)
    return ns.CLASS_COLORS[className] or "ffffff"
  end

  -- A file id stays a number; a texture path becomes its lower-case base name.
  function Character.iconName(texture)
    if type(texture) == "number" then return texture end
    texture = safeString(texture)
    if not texture then return nil end
    local base = texture:match("([^\\/]+)$") or texture
    base = base:gsub("%.[^%.]*$", "")
    if base == "" then return nil end
    return base:lower()
  end
end
local iconName = Character.iconName

---------------------------------------------------------------------------
-- The player
---------------------------------------------------------------------------
do
  function Character.playerName()
    return safeString((try(UnitName, "player")))
  end

  function Character.playerRealm()
    return safeString((try(GetNormalizedRealmName))) or safeString((try(GetRealmName)))
  end

  -- "Name-Realm" of the player ("unknown" for an unreadable realm), or nil.
  function Character.playerKey()
    local name = Character.playerName()
    if not name then return nil end
    return name .. "-" .. (Character.playerRealm() or "unknown")
  end

  function Character.classFile()
    local _, file = try(UnitClass, "player")
    if type(file) == "string" and not isSecret(file) then return file:upper() end
  end
end

---------------------------------------------------------------------------
-- Gear
---------------------------------------------------------------------------
do
  local function enchantLineType()
    local enum = type(Enum) == "table" and Enum.TooltipDataLineType
    return type(enum) == "table" and enum.ItemEnchantmentPermanent or ENCHANT_LINE_TYPE
  end

  -- The permanent enchantment's tooltip text for an equipment slot.
  local function enchantText(slotId)
    local data = try(api("C_TooltipInfo", "GetInventoryItem"), "player", slotId)
    if type(data) ~= "table" or type(data.lines) ~= "table" then return nil end
    local lineType = enchantLineType()
    for _, line in ipairs(data.lines) do
      if type(line) == "table" and line.type == lineType then
        local text = safeString(line.leftText)
        if not text then return nil end
        text = text:gsub("^Enchanted:%s*", "")
        return safeString(text)
      end
    end
  end

  local function itemLevel(link)
    local level = try(api("C_Item", "GetDetailedItemLevelInfo"), link)
    if type(level) ~= "number" then level = try(GetDetailedItemLevelInfo, link) end
    if type(level) == "number" then return level end
  end

  -- The equipped items, and whether some link was hidden as a secret value.
  function Character.readGear()
    local gear, blocked = {}, false
    for _, slot in ipairs(ns.INVENTORY_SLOTS) do
      local slotId = slot[1]
      local link = try(GetInventoryItemLink, "player", slotId)
      if isSecret(link) then
        blocked = true
      else
        local name = ns.itemNameFromLink(link)
        if name then
          local enchantId, gems, quality = Character.parseLink(link)
          local itemId = try(GetInventoryItemID, "player", slotId)
          gear[#gear + 1] = {
            slot = slot[2],
            itemId = type(itemId) == "number" and itemId or ns.itemIdFromLink(link),
            name = name,
            quality = quality,
            itemLevel = itemLevel(link),
            enchantId = enchantId,
            enchant = enchantId and enchantText(slotId) or nil,
            gems = gems,
          }
        end
      end
    end
    return gear, blocked
  end
end

---------------------------------------------------------------------------
-- Talents: the tab-based interface
---------------------------------------------------------------------------
do
  local function tabTree(tab)
    local info = pack(try(GetTalentTabInfo, tab))
    local name, nameAt, icon
    for i = 1, info.n do
      name = safeString(info[i])
      if name then nameAt = i break end
    end
    if nameAt then
      for i = nameAt + 1, info.n do
        local v = info[i]
        if type(v) == "number" or (safeString(v) and v:find("[\\/]")) then
          icon = iconName(v)
          break
        end
      end
    end
    local tree = { name = name or ("Tree " .. tab), icon = icon, points = 0, talents = {} }
    local count = min(number(try(GetNumTalents, tab), 0), MAX_TREE_TALENTS)
    for index = 1, count do
      local v = pack(try(GetTalentInfo, tab, index))
      -- Some clients put the talent's id first.
      local s = (type(v[1]) == "number" and type(v[2]) == "string") and 1 or 0
      local talentName, tier, column = safeString(v[1 + s]), v[3 + s], v[4 + s]
      if talentName and type(tier) == "number" and type(column) == "number" then
        local rank = number(v[5 + s], 0)
        tree.talents[#tree.talents + 1] = {
          name = talentName, icon = iconName(v[2 + s]), tier = tier, column = column,
          rank = rank, maxRank = number(v[6 + s], rank),
        }
        tree.points = tree.points + rank
      end
    end
    return tree
  end

  function Character.tabTalents(tabs)
    local trees, points = {}, 0
    for tab = 1, min(tabs, MAX_TREES) do
      local tree = tabTree(tab)
      trees[#trees + 1] = tree
      points = points + tree.points
    end
    return trees, format("%d tabs, %d points", #trees, points)
  end
end

---------------------------------------------------------------------------
-- Talents: the node-based (trait) interface
---------------------------------------------------------------------------
do
  local function spellData(spellId)
    if not spellId then return nil end
    local info = try(api("C_Spell", "GetSpellInfo"), spellId)
    if type(info) == "table" then
      return safeString(info.name), info.iconID or info.originalIconID
    end
    local name, _, icon = try(GetSpellInfo, spellId)
    return safeString(name), icon
  end

  local function firstNumber(...)
    for i = 1, select("#", ...) do
      local v = select(i, ...)
      if type(v) == "number" then return v end
    end
  end

  local function readNode(configId, nodeId)
    local info = try(C_Traits.GetNodeInfo, configId, nodeId)
    if type(info) ~= "table" or info.isVisible == false then return nil end
    if type(info.posX) ~= "number" or type(info.posY) ~= "number" then return nil end
    local entryId = type(info.activeEntry) == "table" and info.activeEntry.entryID or nil
    if not entryId and type(info.entryIDs) == "table" then entryId = info.entryIDs[1] end
    local entry = entryId and try(C_Traits.GetEntryInfo, configId, entryId)
    entry = type(entry) == "table" and entry or {}
    local definition = entry.definitionID and try(C_Traits.GetDefinitionInfo, entry.definitionID)
    definition = type(definition) == "table" and definition or {}
    local spellId = definition.spellID or definition.overriddenSpellID
    local spellName, spellIcon = spellData(spellId)
    local name = safeString(definition.overrideName) or spellName
    if not name then return nil end
    local edges = {}
    if type(info.visibleEdges) == "table" then
      for _, edge in ipairs(info.visibleEdges) do
        if type(edge) == "table" and edge.targetNode then edges[#edges + 1] = edge.targetNode end
      end
    end
    local rank = firstNumber(info.activeRank, info.currentRank, info.ranksPurchased) or 0
    return {
      id = nodeId, name = name, spellId = spellId,
      icon = iconName(definition.overrideIcon or spellIcon),
      x = info.posX, y = info.posY, rank = rank,
      maxRank = number(info.maxRanks) or 1,
      available = not (info.isAvailable == false or info.meetsEdgeRequirements == false),
      edges = edges, treeId = info.treeID, subTreeId = info.subTreeID or entry.subTreeID,
    }
  end

  local function distinctSorted(nodes, field)
    local seen, values = {}, {}
    for _, node in ipairs(nodes) do
      local v = node[field]
      if not seen[v] then
        seen[v] = true
        values[#values + 1] = v
      end
    end
    sort(values)
    return values
  end

  -- The grid step: the smallest gap of at least half the median gap over
  -- both axes, so one node parked far off the grid cannot stretch it.
  function Character.gridStep(nodes)
    local gaps = {}
    for _, field in ipairs({ "x", "y" }) do
      local values = distinctSorted(nodes, field)
      for i = 2, #values do gaps[#gaps + 1] = values[i] - values[i - 1] end
    end
    if #gaps == 0 then return nil end
    sort(gaps)
    local median = gaps[max(1, ceil(#gaps / 2))]
    if median <= 0 then return nil end
    for _, gap in ipairs(gaps) do
      if gap >= median / 2 then return gap end
    end
  end

  local function dropStrays(nodes, step)
    if not step then return nodes, 0 end
    local reach, kept = 3 * step, {}
    for _, node in ipairs(nodes) do
      local keep = node.rank > 0
      if not keep then
        for _, other in ipairs(nodes) do
          if other ~= node and abs(other.x - node.x) <= reach and abs(other.y - node.y) <= reach then
            keep = true
            break
          end
        end
      end
      if keep then kept[#kept + 1] = node end
    end
    return kept, #nodes - #kept
  end

  -- Nodes grouped by keyOf(node), groups in order of their first node.
  local function groupNodes(nodes, keyOf)
    local groups, index = {}, {}
    for _, node in ipairs(nodes) do
      local key = keyOf(node)
      if not index[key] then
        index[key] = { key = key, nodes = {} }
        groups[#groups + 1] = index[key]
      end
      local list = index[key].nodes
      list[#list + 1] = node
    end
    return groups
  end

  local function groupByField(nodes, field)
    return groupNodes(nodes, function(node) return node[field] or 0 end)
  end

  -- Column groups split at the midpoints of the widest gaps between x values.
  local function groupByColumns(nodes, step, treeNames)
    local xs = distinctSorted(nodes, "x")
    local gaps = {}
    for i = 2, #xs do gaps[#gaps + 1] = { width = xs[i] - xs[i - 1], mid = (xs[i] + xs[i - 1]) / 2 } end
    sort(gaps, function(a, b) return a.width > b.width end)
    local limit = treeNames and (#treeNames - 1) or #gaps
    local bounds = {}
    for _, gap in ipairs(gaps) do
      if #bounds >= limit or not step or gap.width <= 1.5 * step then break end
      bounds[#bounds + 1] = gap.mid
    end
    return groupNodes(nodes, function(node)
      local g = 1
      for _, bound in ipairs(bounds) do
        if node.x > bound then g = g + 1 end
      end
      return g
    end)
  end

  local function leftmost(group)
    local x
    for _, node in ipairs(group.nodes) do
      if not x or node.x < x then x = node.x end
    end
    return x
  end

  local function slotOf(value, smallest, step)
    if not step then return 1 end
    return floor((value - smallest) / step + 0.5) + 1
  end

  local function buildTree(group, position, grouping, configId, step, treeNames)
    local nodes = group.nodes
    sort(nodes, function(a, b)
      if a.y ~= b.y then return a.y < b.y end
      if a.x ~= b.x then return a.x < b.x end
      return tostring(a.id) < tostring(b.id)
    end)
    local minX, minY = distinctSorted(nodes, "x")[1], distinctSorted(nodes, "y")[1]
    local name
    if grouping == "sub-tree" and group.key ~= 0 then
      local sub = try(api("C_Traits", "GetSubTreeInfo"), configId, group.key)
      name = type(sub) == "table" and safeString(sub.name) or nil
    end
    name = name or (treeNames and treeNames[position]) or ("Tree " .. position)
    local tree, byNode = { name = name, points = 0, talents = {} }, {}
    for i = 1, min(#nodes, MAX_TREE_TALENTS) do
      local node = nodes[i]
      local talent = {
        name = node.name, icon = node.icon, spellId = node.spellId,
        tier = min(slotOf(node.y, minY, step), 12), column = min(slotOf(node.x, minX, step), 6),
        rank = min(node.rank, node.maxRank), maxRank = node.maxRank,
        available = node.available, x = node.x, y = node.y,
      }
      tree.talents[i] = talent
      tree.points = tree.points + talent.rank
      byNode[node.id] = talent
    end
    -- An arrow into a talent: the first edge from a talent of the same tree.
    for i = 1, #tree.talents do
      local source = tree.talents[i]
      for _, target in ipairs(nodes[i].edges) do
        local talent = byNode[target]
        if talent and not talent.prereq then
          talent.prereq = { tier = source.tier, column = source.column }
        end
      end
    end
    return tree
  end

  function Character.traitTalents()
    if type(C_Traits) ~= "table" or not api("C_Traits", "GetConfigInfo") then return nil, "no C_Traits" end
    local configId = try(api("C_ClassTalents", "GetActiveConfigID"))
    if not configId then return nil, "no active config" end
    local config = try(C_Traits.GetConfigInfo, configId)
    local treeIds = type(config) == "table" and type(config.treeIDs) == "table" and config.treeIDs or {}
    if #treeIds == 0 then return nil, "config has no trees" end
    local nodes = {}
    for _, treeId in ipairs(treeIds) do
      local nodeIds = try(C_Traits.GetTreeNodes, treeId)
      for _, nodeId in ipairs(type(nodeIds) == "table" and nodeIds or {}) do
        local node = readNode(configId, nodeId)
        if node then
          node.treeId = node.treeId or treeId
          nodes[#nodes + 1] = node
        end
      end
    end
    if #nodes == 0 then return nil, format("config %s: %d trees, 0 nodes", tostring(configId), #treeIds) end

    local step = Character.gridStep(nodes)
    local strays
    nodes, strays = dropStrays(nodes, step)
    local treeNames = Character.CLASSIC_TREES[Character.classFile() or ""]
    local groups, grouping = groupByField(nodes, "subTreeId"), "sub-tree"
    if #groups < 2 then groups, grouping = groupByField(nodes, "treeId"), "tree" end
    if #groups < 2 then groups, grouping = groupByColumns(nodes, step, treeNames), "columns" end
    for i, group in ipairs(groups) do group.left, group.order = leftmost(group), i end
    sort(groups, function(a, b)
      if a.left ~= b.left then return a.left < b.left end
      return a.order < b.order
    end)

    local trees, points = {}, 0
    for position = 1, min(#groups, MAX_TREES) do
      local tree = buildTree(groups[position], position, grouping, configId, step, treeNames)
      trees[position] = tree
      points = points + tree.points
    end
    return trees, format("C_Traits config %s, %d nodes (%d strays dropped), %d trees by %s, %d points",
      tostring(configId), #nodes, strays, #trees, grouping, points)
  end
end

-- The talent build ({ trees, summary, total }) or nil, and the diagnostic.
function Character.captureTalents()
  local trees, source
  local tabs = number(try(GetNumTalentTabs), 0)
  if tabs >= 1 then
    trees, source = Character.tabTalents(tabs)
  else
    trees, source = Character.traitTalents()
  end
  Character.talentSource = source
  if not trees or #trees == 0 then return nil, source end
  local parts, total = {}, 0
  for i, tree in ipairs(trees) do
    parts[i] = tostring(tree.points)
    total = total + tree.points
  end
  return { trees = trees, summary = concat(parts, "/"), total = total }, source
end

---------------------------------------------------------------------------
-- Specialization and role
---------------------------------------------------------------------------
do
  local function mostPointsTree(build)
    local best
    for _, tree in ipairs(build.trees) do
      if not best or tree.points > best.points then best = tree end
    end
    return best and best.name
  end

  -- Specialization name and role. A name read from the first talent tab is
  -- only that tab's title, so with points spent the fullest tree names it.
  function Character.specialization(className, build)
    local spec, role, fromTab
    if type(GetSpecialization) == "function" and type(GetSpecializationInfo) == "function" then
      local index = try(GetSpecialization)
      if index then
        local _, name, _, _, specRole = try(GetSpecializationInfo, index)
        spec, role = safeString(name), safeString(specRole)
      end
    end
    if not spec then
      spec = safeString((try(GetTalentTabInfo, 1)))
      fromTab = spec ~= nil
    end
    if not spec then
      local configId = try(api("C_ClassTalents", "GetActiveConfigID"))
      local config = configId and try(api("C_Traits", "GetConfigInfo"), configId)
      spec = type(config) == "table" and safeString(config.name) or nil
    end
    if build and build.total > 0 and (not spec or fromTab or spec == className) then
      spec = mostPointsTree(build) or spec
    end
    return spec, role
  end
end

---------------------------------------------------------------------------
-- Professions and recipes
---------------------------------------------------------------------------
do
  -- The profession lines { name, icon, skill, max } of the player.
  function Character.professionLines()
    local lines = {}
    local indices = pack(try(GetProfessions))
    for i = 1, min(indices.n, 6) do
      local index = indices[i]
      if index then
        local name, icon, skill, maxSkill = try(GetProfessionInfo, index)
        name = safeString(name)
        if name then
          lines[#lines + 1] = { name = name, icon = iconName(icon), skill = number(skill), max = number(maxSkill) }
        end
      end
    end
    if #lines > 0 then return lines end
    for i = 1, number(try(GetNumSkillLines), 0) do
      local name, isHeader, _, skill, _, _, maxSkill = try(GetSkillLineInfo, i)
      name = safeString(name)
      if name and not isHeader and PROFESSION_NAMES[name] then
        lines[#lines + 1] = { name = name, skill = number(skill), max = number(maxSkill) }
      end
    end
    return lines
  end

  local function spellIdFromRecipeLink(link)
    link = safeString(link)
    local id = link and link:match("enchant:(%d+)")
    return id and tonumber(id)
  end

  local function modernRecipes()
    local info = try(api("C_TradeSkillUI", "GetBaseProfessionInfo"))
    if type(info) ~= "table" or not (info.professionName or info.parentProfessionName) then
      info = try(api("C_TradeSkillUI", "GetChildProfessionInfo"))
    end
    info = type(info) == "table" and info or {}
    local profession = safeString(info.professionName) or safeString(info.parentProfessionName)
    local recipes = {}
    local ids = try(api("C_TradeSkillUI", "GetAllRecipeIDs"))
    for _, id in ipairs(type(ids) == "table" and ids or {}) do
      if #recipes >= MAX_RECIPES then break end
      local recipe = try(C_TradeSkillUI.GetRecipeInfo, id)
      if type(recipe) == "table" and recipe.learned ~= false and safeString(recipe.name) then
        local owner = try(api("C_TradeSkillUI", "GetProfessionInfoByRecipeID"), id)
        owner = type(owner) == "table" and owner or {}
        recipes[#recipes + 1] = {
          name = recipe.name, spellId = id,
          itemId = ns.itemIdFromLink(try(api("C_TradeSkillUI", "GetRecipeItemLink"), id)),
          profession = safeString(owner.parentProfessionName) or safeString(owner.professionName),
        }
      end
    end
    return profession, number(info.skillLevel), number(info.maxSkillLevel), recipes
  end

  -- Rows of an older window: rows 1..count that are not headers.
  local function windowRows(count, readRow, itemLink, recipeLink, skipped)
    local recipes = {}
    for i = 1, min(number(count, 0), MAX_ROWS) do
      if #recipes >= MAX_RECIPES then break end
      local name, rowType = try(readRow, i)
      name = safeString(name)
      if name and not skipped[rowType] then
        recipes[#recipes + 1] = {
          name = name,
          itemId = ns.itemIdFromLink(try(itemLink, i)),
          spellId = spellIdFromRecipeLink(try(recipeLink, i)),
        }
      end
    end
    return recipes
  end

  -- Names of the headers the player collapsed in the older window, after
  -- expanding them so every row can be read; nil when none was collapsed.
  local function expandCollapsedHeaders()
    local collapsed, any = {}, false
    for i = 1, min(number(try(GetNumTradeSkills), 0), MAX_ROWS) do
      local name, rowType, _, expanded = try(GetTradeSkillInfo, i)
      if rowType == "header" and expanded == false and safeString(name) then
        collapsed[name] = true
        any = true
      end
    end
    if not any then return nil end
    try(ExpandTradeSkillSubClass, 0)
    return collapsed
  end

  -- Collapses those headers again, from the bottom so indexes stay valid.
  local function restoreCollapsedHeaders(collapsed)
    if not collapsed or type(CollapseTradeSkillSubClass) ~= "function" then return end
    for i = min(number(try(GetNumTradeSkills), 0), MAX_ROWS), 1, -1 do
      local name, rowType = try(GetTradeSkillInfo, i)
      if rowType == "header" and safeString(name) and collapsed[name] then
        try(CollapseTradeSkillSubClass, i)
      end
    end
  end

  -- The open profession window: profession, skill, max and recipes.
  function Character.readOpenRecipes()
    local profession, skill, maxSkill, recipes = nil, nil, nil, {}
    if type(C_TradeSkillUI) == "table" then
      profession, skill, maxSkill, recipes = modernRecipes()
      Character.recipeSource = "C_TradeSkillUI"
    end
    if #recipes == 0 and type(GetTradeSkillInfo) == "function" then
      local name, rank, maxRank = try(GetTradeSkillLine)
      profession, skill, maxSkill = safeString(name), number(rank), number(maxRank)
      Character.readingWindow = true
      local collapsed = expandCollapsedHeaders()
      recipes = windowRows(try(GetNumTradeSkills), GetTradeSkillInfo, GetTradeSkillItemLink,
        GetTradeSkillRecipeLink, { header = true, subheader = true })
      restoreCollapsedHeaders(collapsed)
      Character.readingWindow = false
      Character.recipeSource = "GetTradeSkillInfo"
    end
    return profession, skill, maxSkill, recipes
  end

  -- The older craft window (enchanting on some clients).
  function Character.readOpenCrafts()
    if type(GetCraftInfo) ~= "function" then return nil, nil, nil, {} end
    local name, rank, maxRank = try(GetCraftDisplaySkillLine)
    if not safeString(name) then name, rank, maxRank = try(GetCraftSkillLine, 1) end
    local recipes = windowRows(try(GetNumCrafts), function(i)
      local craftName, _, craftType = GetCraftInfo(i)
      return craftName, craftType
    end, GetCraftItemLink, GetCraftRecipeLink, { header = true })
    Character.recipeSource = "GetCraftInfo"
    return safeString(name), number(rank), number(maxRank), recipes
  end

  -- A profession name mapped to the player's line: equal to it or containing it.
  local function lineName(lines, name)
    if not name then return nil end
    for _, line in ipairs(lines) do
      if line.name == name or name:find(line.name, 1, true) then return line.name end
    end
  end

  local function recipeIdentity(recipe)
    return recipe.spellId and ("spell:" .. recipe.spellId) or ("name:" .. recipe.name)
  end

  -- Saves recipes read from a window under the player's profession lines;
  -- returns how many were stored.
  function Character.storeRecipes(profession, skill, maxSkill, recipes)
    local key = Character.playerKey()
    if not key or type(recipes) ~= "table" or #recipes == 0 then return 0 end
    local db = ns.getDb()
    if db.recipeFormat ~= 2 then
      db.professionDetail = {}
      db.recipeFormat = 2
    end
    if type(db.professionDetail) ~= "table" then db.professionDetail = {} end
    local mine = db.professionDetail[key]
    if type(mine) ~= "table" then
      mine = {}
      db.professionDetail[key] = mine
    end
    local lines = Character.professionLines()
    local windowOwner = lineName(lines, profession) or profession

    local byOwner, owners = {}, {}
    for _, recipe in ipairs(recipes) do
      local own = safeString(recipe.profession)
      local owner = (own and (lineName(lines, own) or own)) or windowOwner
      if owner and safeString(recipe.name) then
        if not byOwner[owner] then
          byOwner[owner] = {}
          owners[#owners + 1] = owner
        end
        local list = byOwner[owner]
        list[#list + 1] = { name = recipe.name, spellId = recipe.spellId, itemId = recipe.itemId }
      end
    end

    local stored, now = 0, time()
    for _, owner in ipairs(owners) do
      local saved = type(mine[owner]) == "table" and mine[owner] or {}
      local merged, seen = {}, {}
      for _, recipe in ipairs(byOwner[owner]) do
        local id = recipeIdentity(recipe)
        if not seen[id] and #merged < MAX_RECIPES then
          seen[id] = true
          merged[#merged + 1] = recipe
        end
      end
      stored = stored + #merged
      for _, recipe in ipairs(type(saved.recipes) == "table" and saved.recipes or {}) do
        if #merged >= MAX_RECIPES then break end
        if type(recipe) == "table" and recipe.name then
          local id = recipeIdentity(recipe)
          if not seen[id] then
            seen[id] = true
            merged[#merged + 1] = recipe
          end
        end
      end
      saved.recipes = merged
      if owner == windowOwner then
        if type(skill) == "number" then saved.skill = skill end
        if type(maxSkill) == "number" then saved.max = maxSkill end
      end
      saved.capturedAt = now
      mine[owner] = saved
    end
    return stored
  end

  -- Reads the open profession window (else the craft window) and saves its
  -- recipes: the profession the window named, and how many were stored.
  function Character.captureOpenWindow()
    local profession, skill, maxSkill, recipes = Character.readOpenRecipes()
    if #recipes == 0 then profession, skill, maxSkill, recipes = Character.readOpenCrafts() end
    return profession, Character.storeRecipes(profession, skill, maxSkill, recipes)
  end

  -- The profile's profession lines with their saved recipes.
  function Character.professionDetail(lines)
    lines = lines or Character.professionLines()
    local key = Character.playerKey()
    local db = ns.getDb()
    -- Recipes saved in the old format are dropped at the next window read;
    -- until then they are not merged into profiles.
    local current = db.recipeFormat == 2 and type(db.professionDetail) == "table"
    local mine = key and current and db.professionDetail[key]
    mine = type(mine) == "table" and mine or {}
    local detail = {}
    for i, line in ipairs(lines) do
      local saved = type(mine[line.name]) == "table" and mine[line.name] or {}
      detail[i] = {
        name = line.name, icon = line.icon,
        skill = line.skill or saved.skill, max = line.max or saved.max,
        recipes = saved.recipes, capturedAt = saved.capturedAt,
      }
    end
    return detail
  end
end

---------------------------------------------------------------------------
-- Profile
---------------------------------------------------------------------------

-- PLAYER_LEVEL_UP carries the new level while UnitLevel still answers the
-- old one for that frame: the level seen in the event counts until the
-- client catches up.
function Character.noteLevelUp(level)
  level = number(level)
  if level then Character.levelUpTo = level end
end

function Character.level()
  local level = number((try(UnitLevel, "player")))
  local seen = Character.levelUpTo
  if seen and (not level or seen > level) then return seen end
  return level
end

function Character.buildProfile()
  local name = Character.playerName()
  if not name then return nil end
  local localizedClass, classFile = try(UnitClass, "player")
  local className = ns.normalizeClassName(classFile, localizedClass)
  local gear, blocked = Character.readGear()
  local build = Character.captureTalents()
  local specName, role = Character.specialization(className, build)
  local lines = Character.professionLines()
  local professions = {}
  for i, line in ipairs(lines) do professions[i] = line.name end
  local now = time()
  return {
    name = name,
    realm = Character.playerRealm(),
    className = className,
    specName = specName,
    role = role,
    level = Character.level(),
    race = safeString((try(UnitRace, "player"))),
    professions = professions,
    professionDetail = Character.professionDetail(lines),
    gear = gear,
    talents = build,
    exportedAt = date("!%Y-%m-%dT%H:%M:%SZ", now),
    capturedAt = now,
    secretsBlocked = blocked or nil,
    source = "addon",
    addonVersion = ns.ADDON_VERSION,
    protocol = ns.PROTOCOL,
  }
end

-- Captures the player's profile into ZestwickDB. Silent captures answer the
-- profile; others also build and store the export code and answer it too.
function ns.capture(silent)
  local profile = Character.buildProfile()
  if not profile then return end
  local db = ns.getDb()
  db.characters[profile.name .. "-" .. (profile.realm or "unknown")] = profile
  db.lastCaptureAt = profile.capturedAt
  if silent then return profile end
  local code = ns.buildCode(profile)
  db.lastCode = code
  db.lastExportAt = profile.capturedAt
  db.lastExportName = profile.name
  return profile, code
end

---------------------------------------------------------------------------
-- Guild roster
---------------------------------------------------------------------------

-- Asks the client for the guild roster; it arrives with GUILD_ROSTER_UPDATE.
local function requestGuildRoster()
  local request = api("C_GuildInfo", "GuildRoster") or (type(GuildRoster) == "function" and GuildRoster)
  if not request then return false end
  try(request)
  return true
end

-- How long a capture someone asked for waits before saying there is none;
-- the roster is still captured whenever it arrives later in the session.
local GUILD_WAIT = 5
-- The count can arrive before the rows: the roster is asked for again this
-- long after such an answer, a few times at most.
local GUILD_ASK_AGAIN = 10
local GUILD_ASKS = 6
local guildWaiters = {}
local guildWanted, guildAsks = false, 0

local function hasTimers()
  return type(C_Timer) == "table" and type(C_Timer.After) == "function"
end

local function finishGuildWaiters(count)
  local waiters = guildWaiters
  guildWaiters = {}
  for _, done in ipairs(waiters) do done(count) end
end

-- Captures the guild roster now if the client has it, else asks for it and
-- captures it when its rows arrive, however late. `done(count)` gets the
-- member count, or nil without a roster; with `patience` seconds it gets nil
-- once they pass without one (the capture itself still waits).
function ns.captureGuildWhenReady(done, patience)
  local count = ns.captureGuild()
  if count or (type(IsInGuild) == "function" and not try(IsInGuild)) or not requestGuildRoster() then
    return done(count)
  end
  guildWanted, guildAsks = true, 0
  guildWaiters[#guildWaiters + 1] = done
  if patience and hasTimers() then
    C_Timer.After(patience, function()
      for i, waiting in ipairs(guildWaiters) do
        if waiting == done then
          table.remove(guildWaiters, i)
          return done(nil)
        end
      end
    end)
  end
end
ns.GUILD_WAIT = GUILD_WAIT

-- GUILD_ROSTER_UPDATE: while a capture is wanted, captures the roster once
-- its rows are readable; a count without rows asks for the roster again.
function ns.guildRosterArrived()
  if not guildWanted then return end
  local count = ns.captureGuild()
  if count then
    guildWanted = false
    if #guildWaiters == 0 then ns.addLog(format("guild roster captured (%d members)", count)) end
    return finishGuildWaiters(count)
  end
  if guildAsks < GUILD_ASKS and hasTimers() then
    guildAsks = guildAsks + 1
    C_Timer.After(GUILD_ASK_AGAIN, function()
      if guildWanted then requestGuildRoster() end
    end)
  end
end

function ns.captureGuild()
  local count = try(GetNumGuildMembers)
  if type(count) ~= "number" or count < 1 then return nil end
  local members = {}
  for i = 1, min(count, MAX_GUILD) do
    local name, rank, rankIndex, level, className, zone, _, _, online, _, classFile = try(GetGuildRosterInfo, i)
    name = safeString(name)
    if name then
      members[#members + 1] = {
        name = name, rank = safeString(rank), rankIndex = number(rankIndex), level = number(level),
        className = ns.normalizeClassName(classFile, className), zone = safeString(zone),
        online = online and true or false,
      }
    end
  end
  -- A guild always has members: a count whose rows cannot be read yet is
  -- no roster, and storing it would pass for a fresh capture.
  if #members == 0 then return nil end
  ns.getDb().guild = { at = time(), count = count, members = members }
  return #members
end

---------------------------------------------------------------------------
-- Export code: "ZW1:" + URL-safe Base64 (no padding) of the profile's JSON
---------------------------------------------------------------------------
do
  local ESCAPES = { ["\\"] = "\\\\", ['"'] = '\\"', ["\n"] = "\\n", ["\r"] = "\\r", ["\t"] = "\\t" }

  local function encodeString(text)
    return '"' .. text:gsub('[%c"\\]', function(c)
      return ESCAPES[c] or format("\\u%04x", c:byte())
    end) .. '"'
  end

  local function isSequence(tbl)
    local count = 0
    for _ in pairs(tbl) do count = count + 1 end
    for i = 1, count do
      if tbl[i] == nil then return false, count end
    end
    return true, count
  end

  local encode
  function encode(value, out)
    local kind = type(value)
    if kind == "boolean" then
      out[#out + 1] = tostring(value)
    elseif kind == "number" then
      if value ~= value or value == math.huge or value == -math.huge then
        out[#out + 1] = "null"
      elseif value == floor(value) and abs(value) < 2 ^ 53 then
        out[#out + 1] = format("%.0f", value)
      else
        out[#out + 1] = format("%.4f", value)
      end
    elseif kind == "string" then
      out[#out + 1] = encodeString(value)
    elseif kind == "table" then
      local sequence, count = isSequence(value)
      if count == 0 then
        out[#out + 1] = "{}"
      elseif sequence then
        out[#out + 1] = "["
        for i = 1, count do
          if i > 1 then out[#out + 1] = "," end
          encode(value[i], out)
        end
        out[#out + 1] = "]"
      else
        out[#out + 1] = "{"
        local first = true
        for key, member in pairs(value) do
          if type(key) == "string" then
            if not first then out[#out + 1] = "," end
            first = false
            out[#out + 1] = encodeString(key)
            out[#out + 1] = ":"
            encode(member, out)
          end
        end
        out[#out + 1] = "}"
      end
    else
      out[#out + 1] = "null"
    end
  end

  function ns.toJson(value)
    local out = {}
    encode(value, out)
    return concat(out)
  end

  local URL_ALPHABET = ns.B64:sub(1, 62) .. "-_"

  -- URL-safe Base64 without padding.
  function ns.base64url(bytes)
    local out = {}
    for i = 1, #bytes, 3 do
      local a, b, c = bytes:byte(i, i + 2)
      local n = a * 65536 + (b or 0) * 256 + (c or 0)
      local chars = c and 4 or (b and 3 or 2)
      for k = 1, chars do
        local index = floor(n / 2 ^ (6 * (4 - k))) % 64
        out[#out + 1] = URL_ALPHABET:sub(index + 1, index + 1)
      end
    end
    return concat(out)
  end

  -- The export code of a profile; recipes travel only through the companion.
  function ns.buildCode(profile)
    local copy = {}
    for key, value in pairs(profile) do copy[key] = value end
    if type(profile.professionDetail) == "table" then
      local lines = {}
      for i, line in ipairs(profile.professionDetail) do
        lines[i] = { name = line.name, icon = line.icon, skill = line.skill, max = line.max }
      end
      copy.professionDetail = lines
    end
    return ns.PREFIX .. ns.base64url(ns.toJson(copy))
  end
end

---------------------------------------------------------------------------
-- Which talent and profession functions this client has ("/zw debug api")
---------------------------------------------------------------------------
do
  local CHECKS = {
    { "GetNumTalentTabs" }, { "GetTalentTabInfo", 1 }, { "GetNumTalents", 1 }, { "GetTalentInfo", 1, 1 },
    { "GetSpecialization" }, { "C_ClassTalents.GetActiveConfigID" }, { "C_Traits.GetConfigInfo" },
    { "GetProfessions" }, { "GetNumSkillLines" }, { "C_TradeSkillUI.GetBaseProfessionInfo" },
    { "C_TradeSkillUI.GetAllRecipeIDs" }, { "GetTradeSkillLine" }, { "GetNumTradeSkills" },
    { "GetCraftDisplaySkillLine" }, { "GetNumCrafts" },
  }

  local function describe(value)
    if type(value) == "table" then return "table" end
    if isSecret(value) then return "<secret>" end
    return tostring(value)
  end

  -- One line per checked function: missing, or what it returns.
  function Character.apiStatus()
    local lines = {}
    for _, check in ipairs(CHECKS) do
      local path = check[1]
      local space, name = path:match("^([^.]+)%.(.+)$")
      local fn
      if space then fn = api(space, name) else fn = type(_G[path]) == "function" and _G[path] or nil end
      if not fn then
        lines[#lines + 1] = path .. ": missing"
      else
        local results = pack(pcall(fn, unpack(check, 2)))
        local parts = {}
        for i = 2, results.n do parts[#parts + 1] = describe(results[i]) end
        if not results[1] then parts = { "error" } end
        lines[#lines + 1] = path .. ": " .. (#parts > 0 and concat(parts, ", ") or "nothing")
      end
    end
    return lines
  end
end
