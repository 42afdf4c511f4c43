-- The menu during a level (table InGameMenu).

local ui = require("dialog_ui")
local button = ui.button

InGameMenu = ui.window{
  id = "InGameMenu", scene = "ingame_menu_scene_xml",
  childs = {
    button("btnHelp", 360, 400, "#HELP"),
    button("btnMap", 550, 400, "#TO_MAP"),
    button("btnAccept", 740, 400, "#ACCEPT"),
    button("btnClose", 550, 470, "#CLOSE"),
  },
}
