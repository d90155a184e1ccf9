-- Draws the window's artwork into the addon's Media folder, as 32-bit
-- uncompressed TGA files (top-left origin, 8 alpha bits). Deterministic:
-- running it again gives the same bytes.
--   Banner.tga     1024 x 128  the header banner (8:1): a night ridge under
--                              stars, fading out to the left
--   Glow.tga       64 x 64     a soft round brass glow
--   GradientH.tga  256 x 2     white, transparent at the left to opaque
--   GradientV.tga  2 x 256     white, opaque at the top to transparent
--   Ring.tga       128 x 128   the brass ring around the logo
--
--   lua5.1 addon/tools/make_art.lua [FOLDER]   (default: the addon's Media folder)
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
local folder = arg and arg[1] or (here .. "/../Zestwick/Media")

local floor, sqrt, sin, max, min = math.floor, math.sqrt, math.sin, math.max, math.min
local char, concat = string.char, table.concat

local function clamp(v) return max(0, min(255, floor(v + 0.5))) end

local function u16(n)
  return char(n % 256, floor(n / 256))
end

-- Writes a TGA whose pixel (x, y) is pixel(x, y) -> r, g, b, a (0-255).
local function writeTga(name, width, height, pixel)
  local parts = { char(0, 0, 2, 0, 0, 0, 0, 0), u16(0), u16(0), u16(width), u16(height), char(32, 0x28) }
  for y = 0, height - 1 do
    local row = {}
    for x = 0, width - 1 do
      local r, g, b, a = pixel(x, y)
      row[#row + 1] = char(clamp(b), clamp(g), clamp(r), clamp(a))
    end
    parts[#parts + 1] = concat(row)
  end
  local file = assert(io.open(folder .. "/" .. name, "wb"))
  file:write(concat(parts))
  file:close()
end

local function smooth(edge0, edge1, v)
  local t = max(0, min(1, (v - edge0) / (edge1 - edge0)))
  return t * t * (3 - 2 * t)
end

local function mix(a, b, t)
  return a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t
end

local SKY_TOP, SKY_LOW = { 0x0e, 0x1b, 0x28 }, { 0x1d, 0x33, 0x47 }
local RIDGE_FAR, RIDGE_NEAR = { 0x16, 0x27, 0x37 }, { 0x0b, 0x15, 0x20 }
local BRASS = { 0xe4, 0xc4, 0x55 }

-- Stars from a small fixed linear congruential sequence.
local stars = {}
do
  local seed = 20240611
  local function nextRandom()
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed / 2147483648
  end
  for _ = 1, 90 do
    local x, y = floor(nextRandom() * 1024), floor(nextRandom() * 70)
    stars[y * 1024 + x] = 0.35 + 0.65 * nextRandom()
  end
end

local function ridge(x, base, a1, f1, a2, f2)
  return base + a1 * sin(x * f1) + a2 * sin(x * f2 + 1.3)
end

writeTga("Banner.tga", 1024, 128, function(x, y)
  local r, g, b = mix(SKY_TOP, SKY_LOW, y / 127)
  local star = stars[y * 1024 + x]
  if star then r, g, b = mix({ r, g, b }, { 0xf1, 0xf7, 0xfc }, star) end
  -- a faint brass moon glow at the right
  local dx, dy = (x - 900) / 60, (y - 36) / 60
  local glow = max(0, 1 - sqrt(dx * dx + dy * dy))
  r, g, b = mix({ r, g, b }, BRASS, glow * glow * 0.45)
  if y > ridge(x, 78, 10, 0.011, 6, 0.031) then r, g, b = mix(RIDGE_FAR, SKY_LOW, 0.15) end
  if y > ridge(x, 96, 9, 0.017, 5, 0.043) then r, g, b = RIDGE_NEAR[1], RIDGE_NEAR[2], RIDGE_NEAR[3] end
  return r, g, b, 255 * smooth(0, 360, x)
end)

writeTga("Glow.tga", 64, 64, function(x, y)
  local dx, dy = (x + 0.5 - 32) / 32, (y + 0.5 - 32) / 32
  local fade = max(0, 1 - sqrt(dx * dx + dy * dy))
  return BRASS[1], BRASS[2], BRASS[3], 255 * fade * fade
end)

writeTga("GradientH.tga", 256, 2, function(x)
  return 255, 255, 255, x * 255 / 255
end)

writeTga("GradientV.tga", 2, 256, function(_, y)
  return 255, 255, 255, 255 - y * 255 / 255
end)

-- The ring, anti-aliased by 4 x 4 supersampling.
local RING_OUTER, RING_INNER, SAMPLES = 62, 54, 4
writeTga("Ring.tga", 128, 128, function(x, y)
  local covered = 0
  for sy = 0, SAMPLES - 1 do
    for sx = 0, SAMPLES - 1 do
      local dx, dy = x + (sx + 0.5) / SAMPLES - 64, y + (sy + 0.5) / SAMPLES - 64
      local r = sqrt(dx * dx + dy * dy)
      if r <= RING_OUTER and r >= RING_INNER then covered = covered + 1 end
    end
  end
  local shade = 0.8 + 0.2 * (1 - y / 127)
  return BRASS[1] * shade, BRASS[2] * shade, BRASS[3] * shade, 255 * covered / (SAMPLES * SAMPLES)
end)
