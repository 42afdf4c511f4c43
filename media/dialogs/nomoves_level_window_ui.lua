-- The no-moves dialog (table NomovesLevelWindow).

local ui = require("dialog_ui")
local button = ui.button

NomovesLevelWindow = ui.window{
  id = "NomovesLevelWindow", scene = "nomoves_level_window_scene_xml",
  childs = {
    button("btnContinue", 660, 458, "#CONTINUE"),
    button("btnEndLevel", 440, 458, "#END_LEVEL"),
  },
}
