-- Garbage made by capturing a guild of 1 000 members in the addon's
-- stand-in game client, against an anchor measured in the same run: the
-- garbage of building the same 1 000 member records directly, which any
-- capture must make. Run by hand, never as a test:
--
--   lua5.1 bench/addon/guild_capture_garbage.lua
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
package.path = here .. "/../../addon/tests/support/?.lua;" .. package.path

local Client = require("client")
local Fixtures = require("fixtures")

local MEMBERS, ROUNDS = 1000, 20

local fixture = Fixtures.druid()
local members = {}
for i = 1, MEMBERS do
  members[i] = { name = "Member" .. i .. "-LivingFlame", rank = "Raider", rankIndex = 3, level = 60,
    className = "Warrior", classFile = "WARRIOR", zone = "Orgrimmar", online = i % 3 == 0 }
end
fixture.guild = { count = MEMBERS, members = members }
local game = Client.new(fixture)
game:loadAddon()
game.env.C_GuildInfo.GuildRoster()
game:advance(1)

-- Kilobytes allocated by fn, with the collector stopped.
local function garbage(fn)
  collectgarbage("collect")
  collectgarbage("stop")
  local before = collectgarbage("count")
  fn()
  local after = collectgarbage("count")
  collectgarbage("restart")
  return after - before
end

local function anchor()
  local out = {}
  for i, m in ipairs(members) do
    out[i] = { name = m.name, rank = m.rank, rankIndex = m.rankIndex, level = m.level, className = "Warrior",
      zone = m.zone, online = m.online }
  end
  return { at = 0, count = MEMBERS, members = out }
end

local captured, built = 0, 0
for _ = 1, ROUNDS do
  captured = captured + garbage(function() game.ns.captureGuild() end)
  built = built + garbage(anchor)
end
captured, built = captured / ROUNDS, built / ROUNDS
print(("guild capture of %d members: %.1f KB garbage"):format(MEMBERS, captured))
print(("anchor, the same records built directly: %.1f KB"):format(built))
print(("ratio: %.2f"):format(captured / built))
