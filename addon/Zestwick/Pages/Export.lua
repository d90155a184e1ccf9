-- Export page: the last export code, selected for copying, for the guild
-- website (it works without the companion).
local _, ns = ...

local format = string.format

local HINT = "Click the code, press Ctrl+C to copy it, then paste it on the guild website's import page."

ns.builders.export = function(page)
  local body = page.body
  page.who = ns.makeText(body, "title", "accentBright")
  page.who:SetPoint("TOPLEFT", body, "TOPLEFT", 0, 0)
  page.code = ns.makeInput(body, 400, 28)
  page.code:SetPoint("TOPLEFT", page.who, "BOTTOMLEFT", 0, -10)
  page.code:SetPoint("RIGHT", body, "RIGHT", 0, 0)
  page.code:SetMaxLetters(0)
  -- The code is for copying only: typing puts the stored code back.
  page.code:SetScript("OnTextChanged", function(self, userInput)
    if userInput then self:SetText(ns.getDb().lastCode or "") end
  end)
  page.code:SetScript("OnEditFocusGained", function(self) self:HighlightText() end)
  page.hint = ns.makeText(body, "small", "muted")
  page.hint:SetPoint("TOPLEFT", page.code, "BOTTOMLEFT", 0, -8)
  page.hint:SetText(HINT)
  ns.addAction(page, "Refresh", "primary", function()
    local profile = ns.capture(false)
    if profile then
      ns.notify("Export code refreshed.", "ok")
    else
      ns.notify("Could not read this character (secret values?). Try again out of combat.", "error")
    end
    ns.refreshActivePage()
  end)
end

ns.refreshers.export = function(page)
  local db = ns.getDb()
  local code = db.lastCode
  if type(code) ~= "string" or code == "" then
    page.meta:SetText("No export code yet - press Refresh or type /zw export.")
    page.who:SetText("")
    page.code:SetText("")
    return
  end
  page.meta:SetText(format("%d characters · made %s", #code, ns.ago(db.lastExportAt)))
  page.who:SetText(ns.plain(db.lastExportName or "?"))
  -- The box takes the keyboard when "/zw export" asks for the code or the
  -- player clicks it, never on a mere showing or redraw: that would swallow
  -- movement keys and Esc.
  page.code:SetText(code)
  if ns.selectExportCode then
    ns.selectExportCode = false
    page.code:SetFocus()
  end
  if page.code:HasFocus() then page.code:HighlightText() end
end
