-- The message of a locked part of the map (table BlockerMessageWindow).

local ui = require("dialog_ui")
local button = ui.button

BlockerMessageWindow = ui.window{
  id = "BlockerMessageWindow", scene = "blocker_message_window_scene_xml",
  childs = {
    button("btnBuyStars", 440, 456, "#BUY_STARS"),
    button("btnClose", 660, 456, "#CLOSE"),
  },
}
