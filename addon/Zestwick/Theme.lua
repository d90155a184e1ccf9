-- Theme: the addon's eight font objects, the check whether the display font
-- (Cinzel) renders in this client, and the mapping of the client's standard
-- font names onto the addon's fonts.
local _, ns = ...

local try, number = ns.try, ns.number

local CINZEL = ns.MEDIA .. "Fonts\\Cinzel-Bold.ttf"
local BODY = "Fonts\\FRIZQT__.TTF"
local NARROW = "Fonts\\ARIALN.TTF"
ns.FONT_FILES = { display = CINZEL, body = BODY, narrow = NARROW }

-- key, global name, file, size, the client's own font object used when fonts
-- cannot be created. Cinzel covers only Latin letters: it is for fixed
-- interface words and headings, never for names or item texts.
local FONT_SPECS = {
  { "display", "ZestwickFontDisplay", CINZEL, 20, "GameFontNormalHuge" },
  { "heading", "ZestwickFontHeading", CINZEL, 16, "GameFontNormalLarge" },
  { "eyebrow", "ZestwickFontEyebrow", CINZEL, 10, "GameFontNormalSmall" },
  { "title", "ZestwickFontTitle", BODY, 15, "GameFontNormalLarge" },
  { "label", "ZestwickFontLabel", BODY, 11, "GameFontNormalSmall" },
  { "caps", "ZestwickFontCaps", BODY, 10, "GameFontNormalSmall" },
  { "row", "ZestwickFontRow", NARROW, 14, "GameFontNormal" },
  { "small", "ZestwickFontSmall", NARROW, 13, "GameFontHighlightSmall" },
}

-- The client's standard font objects and the addon font each is drawn with.
ns.STANDARD_FONTS = {
  GameFontNormalLarge = "title",
  GameFontNormal = "row",
  GameFontNormalSmall = "label",
  GameFontHighlightSmall = "small",
}

ns.fonts = {}

local function createFont(spec)
  local key, name, file, size, stock = spec[1], spec[2], spec[3], spec[4], spec[5]
  local font = try(CreateFont, name)
  if font then
    try(font.SetFont, font, file, size, "")
    try(font.SetShadowOffset, font, 1, -1)
    try(font.SetShadowColor, font, 0, 0, 0, 0.7)
  else
    font = _G[stock]
  end
  ns.fonts[key] = font
end

for _, spec in ipairs(FONT_SPECS) do createFont(spec) end

-- The font object for an addon font key or a standard font name.
function ns.fontObject(name)
  local key = ns.STANDARD_FONTS[name] or name
  return ns.fonts[key] or _G[name] or ns.fonts.row
end

---------------------------------------------------------------------------
-- Does Cinzel render?
---------------------------------------------------------------------------

local SAMPLE = "Zestwick Raid Night"
local probe

local function measure(file, size)
  if type(CreateFrame) ~= "function" then return 0 end
  probe = probe or try(CreateFrame, "Frame", nil, UIParent)
  if not probe then return 0 end
  -- A fresh font string each time: a cached one keeps an old measurement.
  local text = try(probe.CreateFontString, probe, nil, "OVERLAY")
  if not text then return 0 end
  try(text.SetPoint, text, "TOPLEFT", UIParent, "TOPLEFT", -4000, 4000)
  try(text.SetFont, text, file, size, "")
  try(text.SetText, text, SAMPLE)
  local width = number(try(text.GetStringWidth, text), 0)
  try(text.Hide, text)
  return width
end

-- Whether Cinzel renders, and the measured widths of Cinzel and the body
-- font. With fallBack, a Cinzel that does not render is replaced by the body
-- font in the three Cinzel font objects.
function ns.checkDisplayFont(fallBack)
  local stockWidth = measure(BODY, 14)
  local cinzelWidth = measure(CINZEL, 14)
  local renders = cinzelWidth > 0 or stockWidth <= 0
  if fallBack and not renders then
    for _, spec in ipairs(FONT_SPECS) do
      local font = ns.fonts[spec[1]]
      if spec[3] == CINZEL and font and font.SetFont then
        try(font.SetFont, font, BODY, spec[4], "")
      end
    end
  end
  return renders, cinzelWidth, stockWidth
end

---------------------------------------------------------------------------
-- Colours: the guild website's dark palette
---------------------------------------------------------------------------

-- Named colours as six hex digits; inline chat colours use the same values.
ns.COLORS = {
  accent = "e4c455", accentBright = "f1f7fc", text = "dcebf7", muted = "9ab3c7", faint = "6d879b",
  success = "4fbf5f", warning = "e4b83c", danger = "e2604f", ice = "7cc8f2", violet = "c084fc",
  brand = "ff9e1a",
  -- surfaces
  window = "0b1520", header = "0e1b28", sidebar = "0d1823", panel = "122231", panelAlt = "152838",
  border = "23384b", hover = "1b3043", accentDim = "3a3420", dark = "0a121a",
}

-- The colour `name` (or six hex digits) as r, g, b in 0-1 and the alpha.
function ns.rgb(name, alpha)
  local r, g, b = ns.hexToRgb(ns.COLORS[name] or name)
  return r, g, b, alpha or 1
end

-- The colour as a { r, g, b, a } list, for fades.
function ns.rgba(name, alpha)
  return { ns.rgb(name, alpha) }
end

-- Text in an inline colour.
function ns.colorText(name, text)
  return "|cff" .. (ns.COLORS[name] or name) .. text .. "|r"
end
