-- The win dialog (table WinLevelWindow).

local ui = require("dialog_ui")
local button = ui.button

WinLevelWindow = ui.window{
  id = "WinLevelWindow", scene = "win_level_window_scene_xml",
  childs = {
    button("btnNext", 660, 500, "#NEXT"),
    button("btnClose", 440, 500, "#CLOSE"),
  },
}
