-- The options (table OptionsWindow): the check boxes beside their captions in the scene.

local ui = require("dialog_ui")
local button, check = ui.button, ui.check

OptionsWindow = ui.window{
  id = "OptionsWindow", scene = "options_window_scene_xml",
  childs = {
    check("checkFullScreen", 380, 206),
    check("checkGameCursor", 680, 206),
    -- Wider than the others: "Reset progress" is long in Russian.
    button("btnReset", 350, 424, "#RESET_PROGRESS", 230),
    button("btnAuthors", 700, 424, "#AUTHORS", 230),
    button("btnAccept", 450, 520, "#ACCEPT"),
    button("btnClose", 650, 520, "#CLOSE"),
  },
}
