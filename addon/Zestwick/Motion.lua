-- Motion: small animations driven by one hidden frame that runs only while
-- some tween is active. A tween calls its function with an eased progress
-- (ease-out cubic) each frame until its time is over, then once with 1.
local _, ns = ...

local pairs, next, pcall, type = pairs, next, pcall, type
local sin, pi, max, min = math.sin, math.pi, math.max, math.min

local tweens = {}   -- owner -> key -> tween
local driver

function ns.easeOutCubic(t)
  local u = 1 - t
  return 1 - u * u * u
end
local ease = ns.easeOutCubic

local function stopWhenIdle()
  if next(tweens) == nil and driver then driver:Hide() end
end

local function finish(owner, key, tween)
  local running = tweens[owner]
  if running and running[key] == tween then
    running[key] = nil
    if next(running) == nil then tweens[owner] = nil end
  end
end

-- Calls one tween's function; a function that raises an error is dropped.
local function step(owner, key, tween, progress)
  local ok = pcall(tween.apply, progress)
  if not ok then finish(owner, key, tween) end
  return ok
end

local function onUpdate(_, elapsed)
  for owner, running in pairs(tweens) do
    for key, tween in pairs(running) do
      tween.elapsed = tween.elapsed + (elapsed or 0)
      local t = tween.duration > 0 and min(tween.elapsed / tween.duration, 1) or 1
      if step(owner, key, tween, t >= 1 and 1 or ease(t)) and t >= 1 then
        finish(owner, key, tween)
        if tween.after then pcall(tween.after) end
      end
    end
  end
  stopWhenIdle()
end

local function ensureDriver()
  if driver or type(CreateFrame) ~= "function" then return driver end
  driver = CreateFrame("Frame")
  driver:Hide()
  driver:SetScript("OnUpdate", onUpdate)
  return driver
end

-- Runs apply(progress) over `duration` seconds; a tween with the same owner
-- and key is replaced. `after` runs once the tween has finished.
function ns.tween(owner, key, duration, apply, after)
  if not ensureDriver() or not duration or duration <= 0 then
    pcall(apply, 1)
    if after then pcall(after) end
    return
  end
  tweens[owner] = tweens[owner] or {}
  local tween = { elapsed = 0, duration = duration, apply = apply, after = after }
  tweens[owner][key] = tween
  if step(owner, key, tween, 0) then driver:Show() end
end

function ns.cancelTween(owner, key)
  local running = tweens[owner]
  if not running then return end
  running[key] = nil
  if next(running) == nil then tweens[owner] = nil end
  stopWhenIdle()
end

function ns.isTweening(owner, key)
  return tweens[owner] ~= nil and tweens[owner][key] ~= nil
end

-- Fades a texture's colour from one { r, g, b, a } to another.
function ns.fadeColors(texture, from, to, duration)
  ns.tween(texture, "color", duration or 0.1, function(p)
    local a1, a2 = from[4] or 1, to[4] or 1
    texture:SetColorTexture(from[1] + (to[1] - from[1]) * p, from[2] + (to[2] - from[2]) * p,
      from[3] + (to[3] - from[3]) * p, a1 + (a2 - a1) * p)
  end)
end

-- Fades a frame in from transparent, rising `rise` pixels into place.
function ns.fadeIn(frame, rise, duration)
  local point, relative, relativePoint, x, y = frame:GetPoint(1)
  frame:SetAlpha(0)
  frame:Show()
  ns.tween(frame, "fadeIn", duration or 0.18, function(p)
    frame:SetAlpha(p)
    if point and rise and rise ~= 0 then
      frame:ClearAllPoints()
      frame:SetPoint(point, relative, relativePoint, x, y - rise * (1 - p))
    end
  end)
end

-- Pulses a region's alpha between `low` and `high`, one cycle per `period`.
function ns.loopPulse(region, low, high, period)
  period = max(period or 1.6, 0.1)
  local function cycle()
    ns.tween(region, "pulse", period, function(p)
      region:SetAlpha(low + (high - low) * (0.5 - 0.5 * sin(p * 2 * pi + pi / 2)))
    end, function()
      if region:IsVisible() then cycle() end
    end)
  end
  cycle()
end

function ns.stopPulse(region)
  ns.cancelTween(region, "pulse")
end

-- A quick press: the region shrinks a little and springs back.
function ns.squeeze(region)
  if type(region.SetScale) ~= "function" then return end
  ns.tween(region, "squeeze", 0.22, function(p)
    local depth = p < 0.5 and p * 2 or (1 - p) * 2
    pcall(region.SetScale, region, 1 - 0.1 * depth)
  end)
end
