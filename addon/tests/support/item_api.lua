-- The stand-in client's item cache and bags. The game answers GetItemInfo
-- only for items it has seen; for any other item it answers nothing, asks the
-- server, and fires GET_ITEM_INFO_RECEIVED a moment later, after which the
-- item is known. Icons come at once from the instant lookup, which knows
-- every item. The server answers each item on its own time, so answers
-- arrive in any order. Fixture fields:
--   items   item id -> { name, quality, icon, equipLoc, cached (false: not yet
--           seen), delay (seconds this item's answer takes) }
--   bags    bag 0-4 -> list of item ids (nil for an empty slot), 16 slots each
--   client.itemDelay   seconds an answer takes unless the item says
local ItemApi = {}

ItemApi.SERVER_DELAY = 0.2
ItemApi.QUESTION_MARK = 134400

local function link(id, item)
  return ("|cff%s|Hitem:%d::::::::60:::::|h[%s]|h|r"):format(
    ({ [0] = "9d9d9d", "ffffff", "1eff00", "0070dd", "a335ee", "ff8000" })[item.quality or 1] or "ffffff",
    id, item.name)
end
ItemApi.link = link

function ItemApi.install(env, fixture, client)
  local asked = {}
  local function known(id)
    local item = (fixture.items or {})[id]
    if not item then return nil end
    if item.cached == false then
      if not asked[id] then
        asked[id] = true
        local delay = item.delay or (fixture.client or {}).itemDelay or ItemApi.SERVER_DELAY
        client:schedule(delay, function()
          item.cached = true
          client:fire("GET_ITEM_INFO_RECEIVED", id, true)
        end)
      end
      return nil
    end
    return item
  end
  local function idOf(value)
    if type(value) == "number" then return value end
    if type(value) == "string" then return tonumber(value:match("item:(%d+)") or value) end
  end

  env.GetItemInfo = function(value)
    local id = idOf(value)
    local item = id and known(id)
    if not item then return nil end
    return item.name, link(id, item), item.quality or 1, item.itemLevel or 60, 60, "Armor", "Cloth", 1,
      item.equipLoc or "", item.icon or ItemApi.QUESTION_MARK, 0
  end
  local function icon(value)
    local id = idOf(value)
    local item = id and (fixture.items or {})[id]
    return item and item.icon or ItemApi.QUESTION_MARK
  end
  env.GetItemIconByID = icon
  env.C_Item = env.C_Item or {}
  env.C_Item.GetItemInfo = env.GetItemInfo
  env.C_Item.GetItemIconByID = icon

  local function bag(index) return (fixture.bags or {})[index] end
  env.C_Container = {
    GetContainerNumSlots = function(index) return bag(index) and 16 or 0 end,
    GetContainerItemID = function(index, slot)
      local ids = bag(index)
      return ids and ids[slot] or nil
    end,
  }
end

return ItemApi
