local game = require("games").loggedIn

local function offset(g)
  local x, y = g:frameNamed("ZestwickMinimapButton"):GetCenter()
  local mx, my = g.env.Minimap:GetCenter()
  return x - mx, y - my
end

describe("the minimap button", function()
  it("sits on the minimap's edge at the saved angle", function()
    local g = game()
    local button = g:frameNamed("ZestwickMinimapButton")
    assert.equal(g.env.Minimap, button:GetParent())
    assert.same({ 31, 31 }, { button:GetSize() })
    local dx, dy = offset(g)
    assert.near(math.cos(math.rad(200)) * 75, dx, 1e-9)
    assert.near(math.sin(math.rad(200)) * 75, dy, 1e-9)

    g = game(function(f) f.db = { settings = { minimapAngle = 90 } } end)
    dx, dy = offset(g)
    assert.near(0, dx, 1e-9)
    assert.near(75, dy, 1e-9)
  end)

  it("toggles the main window on click", function()
    local g = game()
    local button = g:frameNamed("ZestwickMinimapButton")
    local window = g.env.CreateFrame("Frame")
    window:Hide()
    g.ns.mainFrame = window
    g.ns.openMain = function() window:Show() end
    button:Click()
    assert.is_true(window:IsShown())
    button:Click()
    assert.is_false(window:IsShown())
  end)

  it("follows the cursor while dragged and keeps the angle", function()
    local g = game()
    local button = g:frameNamed("ZestwickMinimapButton")
    button:GetScript("OnDragStart")(button)
    g.cursor = { 1800, 1200 }
    g:update()
    local dx, dy = offset(g)
    assert.near(0, dx, 1e-9)
    assert.near(75, dy, 1e-9)
    g.cursor = { 1700, 950 }
    button:GetScript("OnDragStop")(button)
    assert.is_nil(button:GetScript("OnUpdate"))
    assert.near(180, g:db().settings.minimapAngle, 1e-9)
    local after = g:reload()
    dx = offset(after)
    assert.near(-75, dx, 1e-9)
  end)

  it("follows the minimap's size", function()
    local g = game()
    g.env.Minimap:SetSize(200, 200)
    g.env.Minimap:GetScript("OnSizeChanged")(g.env.Minimap, 200, 200)
    local dx, dy = offset(g)
    assert.near(105, math.sqrt(dx * dx + dy * dy), 1e-9)
  end)

  it("hides with the minimap and stays hidden while the setting says so", function()
    local g = game()
    local button = g:frameNamed("ZestwickMinimapButton")
    g.env.Minimap:Hide()
    assert.is_false(button:IsVisible())
    g.env.Minimap:Show()
    assert.is_true(button:IsVisible())

    g = game(function(f) f.db = { settings = { minimapHidden = true } } end)
    assert.is_false(g:frameNamed("ZestwickMinimapButton"):IsShown())
  end)

  it("shows a tooltip while hovered", function()
    local g = game()
    local button = g:frameNamed("ZestwickMinimapButton")
    button:GetScript("OnEnter")(button)
    assert.equal(button, g.env.GameTooltip:GetOwner())
    assert.equal("Zestwick", g.env.GameTooltip._lines[1])
    assert.is_true(g.env.GameTooltip:IsShown())
    button:GetScript("OnLeave")(button)
    assert.is_false(g.env.GameTooltip:IsShown())
  end)

  it("is not made on a client without a minimap", function()
    local g = game(function(f) f.client.minimap = false end)
    assert.is_nil(g:frameNamed("ZestwickMinimapButton"))
    g:slash("/zw icon")
    assert.equal("|cffff9e1aZestwick:|r minimap: no, button: no", g.chat[#g.chat])
  end)
end)

describe("the addon compartment entry", function()
  it("opens the window and shows the tooltip", function()
    local g = game()
    local opened = 0
    g.ns.openMain = function() opened = opened + 1 end
    g.env.Zestwick_OnCompartmentClick("Zestwick", "LeftButton")
    assert.equal(1, opened)
    local anchor = g.env.CreateFrame("Button")
    g.env.Zestwick_OnCompartmentEnter("Zestwick", anchor)
    assert.equal(anchor, g.env.GameTooltip:GetOwner())
    g.env.Zestwick_OnCompartmentLeave("Zestwick", anchor)
    assert.is_false(g.env.GameTooltip:IsShown())
  end)
end)

describe("the minimap button before login", function()
  local loaded = require("games").loaded

  it("follows the saved hidden setting from the moment the saved data is loaded", function()
    local cases = { { { minimapHidden = true }, false }, { {}, true } }
    for _, case in ipairs(cases) do
      local g = loaded(function(f) f.db = { settings = case[1] } end)
      assert.equal(case[2], g:frameNamed("ZestwickMinimapButton"):IsShown())
    end
  end)

  it("does no work on frames where the dragged cursor did not move", function()
    local g = game()
    local button = g:frameNamed("ZestwickMinimapButton")
    g.cursor = { 1800, 1100 }
    button._scripts.OnDragStart(button)
    g:update()
    local placed = button._pointSets
    for _ = 1, 10 do g:update() end
    assert.equal(placed, button._pointSets)
    g.cursor = { 1900, 950 }
    g:update()
    assert.equal(placed + 1, button._pointSets)
  end)
end)
