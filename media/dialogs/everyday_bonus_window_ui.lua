-- The daily reward (table EverydayBonusWindow).

local ui = require("dialog_ui")
local button = ui.button

EverydayBonusWindow = ui.window{
  id = "EverydayBonusWindow", scene = "everyday_bonus_window_scene_xml",
  childs = {
    button("btnOk", 550, 506, "#OK"),
  },
}
