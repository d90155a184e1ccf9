-- luacheck settings for the addon (the game client's Lua 5.1), its tests and tools.
std = "lua51"
max_line_length = 120
codes = true

-- The addon's files: the globals it may set, and the client functions it reads.
files["Zestwick"] = {
  globals = {
    "ZestwickDB",
    "SLASH_ZESTWICK1", "SLASH_ZESTWICK2", "SlashCmdList",
    "Zestwick_OnCompartmentClick", "Zestwick_OnCompartmentEnter", "Zestwick_OnCompartmentLeave",
    -- the client's list of frames Esc closes
    "UISpecialFrames",
  },
  read_globals = {
    -- clock, timers, hooks, secret values
    "time", "date", "GetTime", "C_Timer", "hooksecurefunc", "issecretvalue",
    -- frames, fonts, tooltip, chat
    "CreateFrame", "CreateFont", "UIParent", "Minimap", "GameTooltip", "GetCursorPosition",
    "DEFAULT_CHAT_FRAME", "ChatEdit_InsertLink", "ChatFrameUtil", "ReloadUI", "IsShiftKeyDown", "IsModifiedClick",
    -- unit, realm, group
    "UnitName", "UnitClass", "UnitRace", "UnitLevel", "GetRealmName", "GetNormalizedRealmName",
    "IsInRaid", "GetNumGroupMembers", "GetNumRaidMembers", "GetNumPartyMembers", "GetRaidRosterInfo",
    "UnitIsGroupLeader", "UnitIsGroupAssistant", "C_PartyInfo", "InviteUnit", "ConvertToRaid", "SetRaidSubgroup",
    "SwapRaidSubgroup", "DoReadyCheck", "InCombatLockdown",
    -- guild
    "GetNumGuildMembers", "GetGuildRosterInfo", "IsInGuild", "GuildRoster", "C_GuildInfo",
    -- items and tooltips
    "GetInventoryItemLink", "GetInventoryItemID", "GetDetailedItemLevelInfo", "C_Item", "C_TooltipInfo", "Enum",
    "GetItemInfo", "GetItemIconByID", "GetItemInfoInstant", "C_Container", "GetContainerNumSlots",
    "GetContainerItemID",
    -- the data addon's table
    "ZestwickData",
    -- specialization and talents
    "GetSpecialization", "GetSpecializationInfo", "GetNumTalentTabs", "GetTalentTabInfo", "GetNumTalents",
    "GetTalentInfo", "C_ClassTalents", "C_Traits", "C_Spell", "GetSpellInfo",
    -- professions
    "GetProfessions", "GetProfessionInfo", "GetNumSkillLines", "GetSkillLineInfo", "C_TradeSkillUI",
    "GetTradeSkillLine", "GetNumTradeSkills", "GetTradeSkillInfo", "GetTradeSkillItemLink",
    "GetTradeSkillRecipeLink", "ExpandTradeSkillSubClass", "CollapseTradeSkillSubClass", "GetCraftDisplaySkillLine", "GetCraftSkillLine",
    "GetNumCrafts", "GetCraftInfo", "GetCraftItemLink", "GetCraftRecipeLink",
    -- raid, instance and loot
    "IsRaidLeader", "IsRaidOfficer", "IsPartyLeader", "IsInInstance", "GetRealZoneText", "GetZoneText",
    "GetLootMethod", "GetNumLootItems", "GetLootSlotLink", "GetLootSlotInfo", "GetLootSourceInfo",
    "GetMasterLootCandidate", "GiveMasterLoot", "GetLootRollItemLink", "RANDOM_ROLL_RESULT", "ERR_DECLINE_GROUP_S",
    -- chat and addon messages
    "SendChatMessage", "C_ChatInfo", "SendAddonMessage", "RegisterAddonMessagePrefix",
  },
}

-- Tests hold long expected texts, so their lines are not limited.
files["tests"] = { std = "+busted", self = false, max_line_length = false }

-- Runs under Lua 5.4, the companion's reader's dialect.
files["tests/e2e/describe_saved.lua"] = { std = "lua54" }
