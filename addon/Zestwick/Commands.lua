-- Commands: the "/zw" and "/zestwick" slash commands.
local _, ns = ...

local format, concat = string.format, table.concat
local say, trim = ns.say, ns.trim
local Character = ns.Character

local DEBUG_PREFIX = "|cffff9e1aZestwick debug:|r "
local DEBUG_USAGE = "usage: /zw debug talents | /zw debug professions | /zw debug gear | /zw debug api"

local function debugLine(text)
  ns.chatLine(DEBUG_PREFIX .. text)
end

local function inboxCount()
  if type(ns.inboxCount) == "function" then return ns.inboxCount() end
  local inbox = ns.getDb().inbox
  return type(inbox) == "table" and type(inbox.items) == "table" and #inbox.items or 0
end

function ns.statusLine()
  return format("|cffff9e1aZestwick|r v%s  ·  %d inbox  ·  protocol %d  ·  synced %s",
    ns.ADDON_VERSION, inboxCount(), ns.PROTOCOL, ns.ago(ns.getDb().dataFileAt))
end

---------------------------------------------------------------------------
-- "/zw debug"
---------------------------------------------------------------------------
local debugTopics = {}

function debugTopics.talents()
  local build, source = Character.captureTalents()
  debugLine("talent interface: " .. tostring(source or "none"))
  if not build then return end
  for _, tree in ipairs(build.trees) do
    local learned = 0
    for _, talent in ipairs(tree.talents) do
      if talent.rank > 0 then learned = learned + 1 end
    end
    debugLine(format("%s: %d points, %d talents, %d learned, icon %s",
      tree.name, tree.points, #tree.talents, learned, tostring(tree.icon)))
  end
  local first = build.trees[1] and build.trees[1].talents[1]
  if first then
    debugLine(format("first talent: %s, tier %d, column %d, rank %d/%d",
      first.name, first.tier, first.column, first.rank, first.maxRank))
  end
end

function debugTopics.gear()
  local gear, blocked = Character.readGear()
  local shown = 0
  for _, item in ipairs(gear) do
    if item.enchantId or item.gems then
      shown = shown + 1
      debugLine(format("%s %s: enchant %s%s, gems %s", item.slot, item.name,
        tostring(item.enchantId or "-"), item.enchant and (" (" .. item.enchant .. ")") or "",
        item.gems and concat(item.gems, ", ") or "-"))
    end
  end
  if shown == 0 then debugLine("no enchants or gems on equipped items") end
  if blocked then debugLine("some item links are secret right now (combat?)") end
end
debugTopics.enchants = debugTopics.gear

function debugTopics.professions()
  local profession, stored = Character.captureOpenWindow()
  debugLine(format("recipe interface: %s, open window: %s, %d recipes stored",
    tostring(Character.recipeSource or "none"), tostring(profession or "none"), stored))
  for _, line in ipairs(Character.professionDetail()) do
    debugLine(format("%s %s/%s: %d recipes", line.name, tostring(line.skill or "?"),
      tostring(line.max or "?"), line.recipes and #line.recipes or 0))
  end
end
debugTopics.recipes = debugTopics.professions

function debugTopics.api()
  for _, line in ipairs(Character.apiStatus()) do debugLine(line) end
end

---------------------------------------------------------------------------
-- The command table
---------------------------------------------------------------------------
local commands = {}

local function command(words, handler)
  for word in words:gmatch("%S+") do commands[word] = handler end
end

-- Every command word, sorted (the status page lists them all).
function ns.commandWords()
  local words = {}
  for word in pairs(commands) do words[#words + 1] = word end
  table.sort(words)
  return words
end

local function page(name)
  return function() ns.openPage(name) end
end

local function missing(what)
  say(format("%s is not available in this version.", what))
end

command("export sync", function()
  local profile = ns.capture(false)
  if not profile then
    say("could not read this character (secret values?). Try again out of combat.")
    return
  end
  -- Asked for the code: it opens selected for copying.
  ns.selectExportCode = true
  ns.openPage("export")
  say("profile captured. /reload to sync through the companion app.")
end)

command("assignments", function(rest)
  if type(ns.showAssignments) ~= "function" then return ns.openPage("assignments") end
  if type(ns.ackAssignments) == "function" then ns.ackAssignments() end
  ns.showAssignments(trim(rest))
end)

command("raidnight night invite", page("raidnight"))
command("council lc loot", page("council"))
command("history raids", page("history"))
command("bis", page("bis"))
command("wishlist wish", page("wishlist"))
command("log", page("log"))

command("test", function(rest)
  local test = ns.TestRaid
  if type(test) ~= "table" then return missing("the pretend raid") end
  local word = (trim(rest) or ""):lower()
  if word == "end" or word == "stop" then
    test.stop()
  else
    test.start(trim(rest))
  end
end)

command("guild", function()
  ns.captureGuildWhenReady(function(count)
    if count then
      say(format("guild roster captured (%d members). /reload to sync it.", count))
    else
      say("no guild roster available.")
    end
  end, ns.GUILD_WAIT)
end)

command("raid", function()
  if type(ns.captureRaid) ~= "function" then return missing("raid capture") end
  local count = ns.captureRaid()
  if count then
    say(format("raid roster captured (%d players). /reload to sync it.", count))
  else
    say("you are not in a raid or party.")
  end
end)

command("refresh inbox", function()
  say("the data file is read when the UI loads - type /reload to apply the latest sync.")
end)

command("minimap", function() ns.toggleMinimapButton() end)

command("icon", function()
  for _, line in ipairs(ns.minimapDiagnostics()) do say(line) end
end)

command("debug", function(rest)
  local topic = debugTopics[((trim(rest) or ""):match("^%S+") or ""):lower()]
  if topic then topic() else debugLine(DEBUG_USAGE) end
end)

command("status", function()
  ns.openPage("status")
  ns.chatLine(ns.statusLine())
end)

-- The line is trimmed; its first word, lower-cased, picks the command and
-- the rest is the command's argument.
function ns.handleSlash(message)
  local line = trim(message)
  if not line then
    ns.openPage()
    return
  end
  local word, rest = line:match("^(%S+)%s*(.*)$")
  local handler = commands[word:lower()]
  if not handler then
    ns.openPage("status")
    return
  end
  local ok, err = pcall(handler, rest)
  if not ok then
    ns.addLog("command " .. word:lower() .. " failed: " .. tostring(err))
    say("that command hit an error - see /zw log.")
  end
end

SLASH_ZESTWICK1 = "/zw"
SLASH_ZESTWICK2 = "/zestwick"
SlashCmdList["ZESTWICK"] = ns.handleSlash
