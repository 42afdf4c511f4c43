-- The question before leaving a level (table ConfirmExitLevelWindow).

local ui = require("dialog_ui")
local button = ui.button

ConfirmExitLevelWindow = ui.window{
  id = "ConfirmExitLevelWindow", scene = "confirm_exit_level_window_scene_xml",
  childs = {
    button("btnAccept", 440, 433, "#YES"),
    button("btnReject", 660, 433, "#NO"),
  },
}
