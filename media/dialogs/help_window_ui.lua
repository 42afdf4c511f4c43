-- The help page (table HelpWindow).

local ui = require("dialog_ui")
local button = ui.button

HelpWindow = ui.window{
  id = "HelpWindow", scene = "help_window_scene_xml",
  childs = {
    button("btnClose", 550, 516, "#CLOSE"),
  },
}
