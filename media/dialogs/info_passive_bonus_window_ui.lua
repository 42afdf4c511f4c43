-- A passive bonus of the level start dialog (table InfoPassiveBonusWindow).

local ui = require("dialog_ui")
local button = ui.button

InfoPassiveBonusWindow = ui.window{
  id = "InfoPassiveBonusWindow", scene = "info_passive_bonus_window_scene_xml",
  childs = {
    button("btnBuy", 450, 588, "#BUY"),
    button("btnClose", 650, 588, "#CLOSE"),
  },
}
