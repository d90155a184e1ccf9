-- Draws the addon icon, Media/Zestwick.tga: a dark round badge with a brass
-- ring and an orange "Z", 128 x 128, 32-bit uncompressed TGA (top-left
-- origin, 8 alpha bits), anti-aliased by 4 x 4 supersampling. Deterministic:
-- running it again gives the same bytes.
--
--   lua5.1 addon/tools/make_icon.lua [OUTPUT]   (default: the addon's Media folder)
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
local output = arg and arg[1] or (here .. "/../Zestwick/Media/Zestwick.tga")

local SIZE, SAMPLES = 128, 4
local CENTRE = SIZE / 2
local RING_OUTER, RING_INNER = 61, 54

local NAVY_TOP, NAVY_BOTTOM = { 0x24, 0x38, 0x4a }, { 0x0e, 0x17, 0x21 }
local BRASS = { 0xe4, 0xc4, 0x55 }
local ORANGE_TOP, ORANGE_BOTTOM = { 0xff, 0xb8, 0x4d }, { 0xff, 0x86, 0x0a }

-- The "Z", clockwise, y growing downwards.
local Z = {
  { 36, 32 }, { 92, 32 }, { 92, 45 }, { 57, 83 }, { 92, 83 },
  { 92, 96 }, { 36, 96 }, { 36, 83 }, { 71, 45 }, { 36, 45 },
}

local function inside(polygon, x, y)
  local hit, j = false, #polygon
  for i = 1, #polygon do
    local xi, yi, xj, yj = polygon[i][1], polygon[i][2], polygon[j][1], polygon[j][2]
    if (yi > y) ~= (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi then hit = not hit end
    j = i
  end
  return hit
end

local function mix(a, b, t)
  return { a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t }
end

-- The colour at one sample point, or nil outside the badge.
local function sample(x, y)
  local dx, dy = x - CENTRE, y - CENTRE
  local r = math.sqrt(dx * dx + dy * dy)
  if r > RING_OUTER then return nil end
  if r > RING_INNER then
    local shade = 0.8 + 0.2 * (1 - y / SIZE)
    return { BRASS[1] * shade, BRASS[2] * shade, BRASS[3] * shade }
  end
  local t = y / SIZE
  if inside(Z, x, y) then return mix(ORANGE_TOP, ORANGE_BOTTOM, (y - 32) / 64) end
  return mix(NAVY_TOP, NAVY_BOTTOM, t)
end

local function pixel(px, py)
  local r, g, b, covered = 0, 0, 0, 0
  for sy = 0, SAMPLES - 1 do
    for sx = 0, SAMPLES - 1 do
      local c = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
      if c then
        r, g, b, covered = r + c[1], g + c[2], b + c[3], covered + 1
      end
    end
  end
  if covered == 0 then return 0, 0, 0, 0 end
  local function byte(v) return math.floor(v / covered + 0.5) end
  return byte(r), byte(g), byte(b), math.floor(255 * covered / (SAMPLES * SAMPLES) + 0.5)
end

local function u16(n)
  return string.char(n % 256, math.floor(n / 256))
end

local parts = {
  string.char(0, 0, 2, 0, 0, 0, 0, 0), u16(0), u16(0), u16(SIZE), u16(SIZE), string.char(32, 0x28),
}
for py = 0, SIZE - 1 do
  local row = {}
  for px = 0, SIZE - 1 do
    local r, g, b, a = pixel(px, py)
    row[#row + 1] = string.char(b, g, r, a)
  end
  parts[#parts + 1] = table.concat(row)
end

local file = assert(io.open(output, "wb"))
file:write(table.concat(parts))
file:close()
