-- The menu of the level map (table MapMenu).

local ui = require("dialog_ui")
local button = ui.button

MapMenu = ui.window{
  id = "MapMenu", scene = "map_menu_scene_xml",
  childs = {
    button("btnHelp", 360, 406, "#HELP"),
    button("btnAuthors", 550, 406, "#AUTHORS"),
    button("btnMainMenu", 740, 406, "#MAIN_MENU"),
    button("btnAccept", 450, 476, "#ACCEPT"),
    button("btnClose", 650, 476, "#CLOSE"),
  },
}
