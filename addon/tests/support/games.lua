-- Stand-in clients for the druid fixture, the starting point of most tests.
local Client = require("client")
local Fixtures = require("fixtures")

local Games = {}

-- A client for the druid fixture after `change(fixture)`, not yet loaded.
function Games.druid(change)
  local fixture = Fixtures.druid()
  if change then change(fixture) end
  return Client.new(fixture)
end

-- The addon loaded (no login events yet): the client and the namespace.
function Games.loaded(change)
  local game = Games.druid(change)
  game:loadAddon()
  return game, game.ns
end

-- Logged in: the first PLAYER_ENTERING_WORLD has run.
function Games.loggedIn(change)
  return Games.druid(change):login()
end

return Games
