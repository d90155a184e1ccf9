-- Sync & status page (what the last data file delivered, what waits for the
-- companion, how syncing works, the commands) and the activity log page.
local _, ns = ...

local format, date = string.format, date
local number = ns.number

-- Every command, with the other words that do the same.
local COMMANDS = {
  "/zw - open this window on the last page",
  "/zw assignments [boss] - your raid jobs",
  "/zw raidnight (night, invite) - invite and sort the raid roster",
  "/zw council (lc, loot) - drops, awards and the loot council",
  "/zw history (raids) - raid history",
  "/zw wishlist (wish) - your wishlist",
  "/zw bis - best in slot",
  "/zw export (sync) - capture this character and show its export code",
  "/zw guild - capture the guild roster",
  "/zw raid - capture the raid roster",
  "/zw test [instance | end] - a pretend raid from the loot catalog",
  "/zw refresh (inbox) - how new data reaches the game",
  "/zw minimap - show or hide the button",
  "/zw icon - the minimap button's diagnostics",
  "/zw debug [talents | gear | professions | api] - diagnostics",
  "/zw status - this page and the status line",
  "/zw log - the activity log",
}

local function count(tbl)
  local n = 0
  for _ in pairs(type(tbl) == "table" and tbl or {}) do n = n + 1 end
  return n
end

-- The rows of the status page.
function ns.statusRows()
  local db = ns.getDb()
  local rows = { { kind = "section", text = "From the Companion", meta = "synced " .. ns.ago(db.dataFileAt) } }
  local catalog = #ns.catalogRaids() > 0
  rows[#rows + 1] = { kind = "text", text = format("%d raid plan(s), %d best-in-slot list(s), %d wishlist snapshot(s)",
    #ns.assignmentItems(), #ns.inboxItems("BIS"), #ns.inboxItems("WISHLIST")) }
  rows[#rows + 1] = { kind = "text", text = catalog and "Loot catalog loaded." or "Loot catalog not loaded yet.",
    color = catalog and "text" or "muted" }

  rows[#rows + 1] = { kind = "section", text = "Waiting for the Companion" }
  local key = ns.Character.playerKey()
  local mine = key and db.characters[key]
  rows[#rows + 1] = { kind = "text", text = format("%d character(s) captured; this one %s.", count(db.characters),
    type(mine) == "table" and ns.ago(mine.capturedAt) or "not yet") }
  local guild = db.guild
  rows[#rows + 1] = { kind = "text", text = type(guild) == "table"
    and format("Guild roster: %d members, captured %s.", number(guild.count, 0), ns.ago(guild.at))
    or "Guild roster: not captured yet." }
  rows[#rows + 1] = { kind = "text", text = format("%d raid snapshot(s), %d wishlist change(s) pending.",
    type(db.raids) == "table" and #db.raids or 0, ns.pendingWishCount()) }

  rows[#rows + 1] = { kind = "section", text = "How syncing works" }
  rows[#rows + 1] = { kind = "text", color = "muted", text = "The game saves what the addon captured when you "
    .. "log out or /reload. The Companion app uploads it and writes what your officers planned into the "
    .. "ZestwickData addon; /reload to see it here." }
  rows[#rows + 1] = { kind = "section", text = "Commands" }
  for _, line in ipairs(COMMANDS) do rows[#rows + 1] = { kind = "text", text = line } end
  return rows
end

ns.builders.status = function(page)
  page.list = ns.createList(page.body)
  page.list:SetAllPoints(page.body)
  ns.addAction(page, "Capture guild", "default", function()
    ns.captureGuildWhenReady(function(members)
      if members then
        ns.notify(format("Guild roster captured (%d members).", members), "ok")
      else
        ns.notify("No guild roster available.", "error")
      end
      ns.refreshActivePage()
    end, ns.GUILD_WAIT)
  end)
  ns.addAction(page, "Capture raid", "default", function()
    local players = type(ns.captureRaid) == "function" and ns.captureRaid()
    if players then
      ns.notify(format("Raid roster captured (%d players).", players), "ok")
    else
      ns.notify("You are not in a raid or party.", "error")
    end
    ns.refreshActivePage()
  end)
  ns.addAction(page, "Minimap icon", "ghost", function() ns.toggleMinimapButton() end)
  ns.addAction(page, "Reload UI", "primary", function()
    if type(ReloadUI) == "function" then ReloadUI() end
  end)
end

ns.refreshers.status = function(page)
  page.meta:SetText(format("v%s · protocol %d · %d inbox item(s)", ns.ADDON_VERSION, ns.PROTOCOL, ns.inboxCount()))
  ns.renderList(page.list, ns.statusRows(), ns.pageWidth())
end

---------------------------------------------------------------------------
-- Activity log
---------------------------------------------------------------------------

-- One row per log entry: "%m-%d %H:%M" local time and the text.
function ns.logRows()
  local rows = {}
  for _, entry in ipairs(type(ns.getDb().log) == "table" and ns.getDb().log or {}) do
    if type(entry) == "table" then
      rows[#rows + 1] = { kind = "text", text = format("%s  %s",
        date("%m-%d %H:%M", number(entry.at, 0)), ns.plain(tostring(entry.text))) }
    end
  end
  if #rows == 0 then rows[1] = { kind = "empty", title = "Nothing logged yet" } end
  return rows
end

ns.builders.log = function(page)
  page.list = ns.createList(page.body)
  page.list:SetAllPoints(page.body)
end

ns.refreshers.log = function(page)
  local entries = type(ns.getDb().log) == "table" and #ns.getDb().log or 0
  page.meta:SetText(format("%d entr%s, newest first", entries, entries == 1 and "y" or "ies"))
  ns.renderList(page.list, ns.logRows(), ns.pageWidth(), true)
end
