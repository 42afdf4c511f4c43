-- The fail dialog (table FailLevelWindow).

local ui = require("dialog_ui")
local button = ui.button

FailLevelWindow = ui.window{
  id = "FailLevelWindow", scene = "fail_level_window_scene_xml",
  childs = {
    button("btnReplay", 440, 460, "#REPLAY"),
    button("btnClose", 660, 460, "#CLOSE"),
  },
}
