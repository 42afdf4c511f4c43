-- The menu during a level (table InGameMenu).

local ui = require("dialog_ui")
local button = ui.button

InGameMenu = ui.window{
  id = "InGameMenu", scene = "ingame_menu_scene_xml",
  childs = {
    button("btnHelp", 360, 406, "#HELP"),
    button("btnMap", 550, 406, "#TO_MAP"),
    button("btnAccept", 740, 406, "#ACCEPT"),
    button("btnClose", 550, 476, "#CLOSE"),
  },
}
