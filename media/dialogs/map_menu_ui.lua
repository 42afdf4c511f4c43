-- The menu of the level map (table MapMenu).

local ui = require("dialog_ui")
local button = ui.button

MapMenu = ui.window{
  id = "MapMenu", scene = "map_menu_scene_xml",
  childs = {
    button("btnHelp", 360, 390, "#HELP"),
    button("btnAuthors", 550, 390, "#AUTHORS"),
    button("btnMainMenu", 740, 390, "#MAIN_MENU"),
    button("btnAccept", 450, 460, "#ACCEPT"),
    button("btnClose", 650, 460, "#CLOSE"),
  },
}
