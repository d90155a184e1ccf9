-- The stand-in client's talent functions: the tab-based interface
-- (GetTalentTabInfo, GetTalentInfo) or the node-based trait interface
-- (C_ClassTalents, C_Traits, C_Spell), whichever the fixture describes, and
-- the modern specialization functions.
local TalentApi = {}

local unpack = unpack

local function installTabs(env, tabs)
  env.GetNumTalentTabs = function() return #tabs end
  env.GetTalentTabInfo = function(tab)
    local t = tabs[tab]
    if t then return unpack(t.info, 1, t.info.n or #t.info) end
  end
  env.GetNumTalents = function(tab)
    local t = tabs[tab]
    return t and #t.talents or 0
  end
  env.GetTalentInfo = function(tab, index)
    local values = tabs[tab] and tabs[tab].talents[index]
    if values then return unpack(values, 1, values.n or #values) end
  end
end

-- Trait nodes are given flat in the fixture: { id, tree, x, y, name, icon,
-- spellId, rank, maxRanks, edges, subTreeId, visible, available }.
local function installTraits(env, traits, features)
  local byId = {}
  for _, node in ipairs(traits.nodes) do byId[node.id] = node end
  env.C_ClassTalents = {
    GetActiveConfigID = function() return traits.configId end,
  }
  env.C_Traits = {
    GetConfigInfo = function(configId)
      if configId ~= traits.configId then return nil end
      return { ID = configId, name = traits.name, treeIDs = traits.treeIds }
    end,
    GetTreeNodes = function(treeId)
      local ids = {}
      for _, node in ipairs(traits.nodes) do
        if node.tree == treeId then ids[#ids + 1] = node.id end
      end
      return ids
    end,
    GetNodeInfo = function(_, nodeId)
      local node = byId[nodeId]
      if not node then return nil end
      local edges = {}
      for _, target in ipairs(node.edges or {}) do edges[#edges + 1] = { targetNode = target, isActive = true } end
      return {
        ID = nodeId, posX = node.x, posY = node.y, isVisible = node.visible ~= false,
        activeRank = node.rank, currentRank = node.rank, ranksPurchased = node.rank,
        maxRanks = node.maxRanks, activeEntry = node.rank > 0 and { entryID = nodeId * 10, rank = node.rank } or nil,
        entryIDs = { nodeId * 10 }, visibleEdges = edges, subTreeID = node.subTreeId,
        isAvailable = node.available ~= false, meetsEdgeRequirements = true,
      }
    end,
    GetEntryInfo = function(_, entryId)
      if byId[entryId / 10] then return { definitionID = entryId } end
    end,
    GetDefinitionInfo = function(definitionId)
      local node = byId[definitionId / 10]
      if node then return { spellID = node.spellId, overrideName = node.overrideName } end
    end,
    GetSubTreeInfo = function(_, subTreeId)
      local name = traits.subTrees and traits.subTrees[subTreeId]
      if name then return { ID = subTreeId, name = name } end
    end,
  }
  local function spell(spellId)
    for _, node in ipairs(traits.nodes) do
      if node.spellId == spellId then return node end
    end
  end
  if features.modernSpell ~= false then
    env.C_Spell = {
      GetSpellInfo = function(spellId)
        local node = spell(spellId)
        if node then return { name = node.name, iconID = node.icon, spellID = spellId } end
      end,
    }
  else
    env.GetSpellInfo = function(spellId)
      local node = spell(spellId)
      if node then return node.name, nil, node.icon end
    end
  end
end

function TalentApi.install(env, fixture)
  local talents = fixture.talents or {}
  local features = fixture.client or {}
  if talents.tabs then installTabs(env, talents.tabs) end
  if talents.traits then installTraits(env, talents.traits, features) end
  local spec = fixture.specialization
  if spec then
    env.GetSpecialization = function() return 1 end
    env.GetSpecializationInfo = function(index)
      if index == 1 then return 105, spec.name, "", 136041, spec.role end
    end
  end
end

return TalentApi
