-- The credits window (table AuthorsWindow), also used for the cut-scenes.

local ui = require("dialog_ui")
local button = ui.button

AuthorsWindow = ui.window{
  id = "AuthorsWindow", scene = "authors_window_scene_xml",
  childs = {
    button("btnClose", 550, 476, "#CLOSE"),
  },
}
