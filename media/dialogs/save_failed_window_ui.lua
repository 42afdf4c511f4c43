-- The message that the progress could not be saved (table SaveFailedWindow).

local ui = require("dialog_ui")
local button = ui.button

SaveFailedWindow = ui.window{
  id = "SaveFailedWindow", scene = "save_failed_window_scene_xml",
  childs = {
    button("btnClose", 550, 410, "#CLOSE"),
  },
}
