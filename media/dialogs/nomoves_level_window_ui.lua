-- The no-moves dialog (table NomovesLevelWindow).

local ui = require("dialog_ui")
local button = ui.button

NomovesLevelWindow = ui.window{
  id = "NomovesLevelWindow", scene = "nomoves_level_window_scene_xml",
  childs = {
    button("btnContinue", 660, 470, "#CONTINUE"),
    button("btnEndLevel", 440, 470, "#END_LEVEL"),
  },
}
