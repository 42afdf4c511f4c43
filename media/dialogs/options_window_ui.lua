-- The options (table OptionsWindow): the check boxes beside their captions in the scene.

local ui = require("dialog_ui")
local button, check = ui.button, ui.check

OptionsWindow = ui.window{
  id = "OptionsWindow", scene = "options_window_scene_xml",
  childs = {
    check("checkFullScreen", 380, 206),
    check("checkGameCursor", 680, 206),
    button("btnReset", 360, 424, "#RESET_PROGRESS"),
    button("btnAuthors", 740, 424, "#AUTHORS"),
    button("btnAccept", 450, 520, "#ACCEPT"),
    button("btnClose", 650, 520, "#CLOSE"),
  },
}
