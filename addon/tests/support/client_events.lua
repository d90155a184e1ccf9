-- The events each modelled client flavour knows. Registering any other name
-- raises an error in the stand-in, as the game does, so a misspelt event
-- fails a test instead of silently never firing.
local ClientEvents = {}

local COMMON = {
  "ADDON_LOADED", "PLAYER_LOGIN", "PLAYER_LOGOUT", "PLAYER_ENTERING_WORLD", "PLAYER_LEAVING_WORLD",
  "VARIABLES_LOADED", "PLAYER_EQUIPMENT_CHANGED", "PLAYER_LEVEL_UP", "PLAYER_REGEN_ENABLED",
  "PLAYER_REGEN_DISABLED", "PLAYER_TARGET_CHANGED", "UNIT_INVENTORY_CHANGED", "BAG_UPDATE",
  "BAG_UPDATE_DELAYED", "GET_ITEM_INFO_RECEIVED", "GUILD_ROSTER_UPDATE", "PLAYER_GUILD_UPDATE",
  "GROUP_ROSTER_UPDATE", "RAID_ROSTER_UPDATE", "PARTY_LEADER_CHANGED", "READY_CHECK",
  "READY_CHECK_CONFIRM", "READY_CHECK_FINISHED", "ENCOUNTER_START", "ENCOUNTER_END",
  "BOSS_KILL", "ZONE_CHANGED_NEW_AREA", "CHAT_MSG_LOOT", "CHAT_MSG_SYSTEM", "CHAT_MSG_ADDON",
  "CHAT_MSG_RAID", "CHAT_MSG_RAID_LEADER", "CHAT_MSG_RAID_WARNING", "CHAT_MSG_PARTY",
  "CHAT_MSG_WHISPER", "LOOT_OPENED", "LOOT_CLOSED", "LOOT_SLOT_CLEARED", "LOOT_READY",
  "START_LOOT_ROLL", "CANCEL_LOOT_ROLL", "OPEN_MASTER_LOOT_LIST", "UPDATE_MASTER_LOOT_LIST",
  "TRADE_SKILL_SHOW", "TRADE_SKILL_CLOSE", "TRADE_SKILL_UPDATE", "NEW_RECIPE_LEARNED",
  "SKILL_LINES_CHANGED", "CHARACTER_POINTS_CHANGED", "SPELLS_CHANGED", "UI_SCALE_CHANGED",
  "DISPLAY_SIZE_CHANGED", "MODIFIER_STATE_CHANGED", "CVAR_UPDATE",
}

local FLAVOURS = {
  -- The WoW Forever client: the classic trees shown through the trait
  -- interface, the modern trade-skill window beside the older craft one.
  forever = {
    "PLAYER_TALENT_UPDATE", "TRAIT_CONFIG_UPDATED", "TRADE_SKILL_LIST_UPDATE",
    "TRADE_SKILL_DATA_SOURCE_CHANGED", "CRAFT_SHOW", "CRAFT_CLOSE", "CRAFT_UPDATE",
  },
  -- A current retail client.
  modern = {
    "PLAYER_TALENT_UPDATE", "TRAIT_CONFIG_UPDATED", "TRADE_SKILL_LIST_UPDATE",
    "TRADE_SKILL_DATA_SOURCE_CHANGED", "PLAYER_SPECIALIZATION_CHANGED",
  },
  -- An older classic client: tab talents, older windows, no trait events.
  classic = {
    "CRAFT_SHOW", "CRAFT_CLOSE", "CRAFT_UPDATE", "PLAYER_TALENT_UPDATE",
  },
}

-- The set of events of `flavour` ("forever" when nil), without `unknown`.
function ClientEvents.known(flavour, unknown)
  local list = FLAVOURS[flavour or "forever"]
  if not list then error("no client flavour " .. tostring(flavour)) end
  local set = {}
  for _, name in ipairs(COMMON) do set[name] = true end
  for _, name in ipairs(list) do set[name] = true end
  for _, name in ipairs(unknown or {}) do set[name] = nil end
  return set
end

return ClientEvents
