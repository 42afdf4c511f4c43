-- The buy window of a booster, extra moves or extra time (table BuyBonusWindow); the close button has no
-- face of its own: the scene node "btnClose" draws it, so that hiding that node hides the button.

local ui = require("dialog_ui")
local shown, button = ui.shown, ui.button

BuyBonusWindow = ui.window{
  id = "BuyBonusWindow", scene = "buy_bonus_window_scene_xml",
  childs = {
    button("btnBuy", 550, 452, "#BUY"),
    { id = "btnClose", class = "UIButton", position = {859, 200}, customClientRect = {0, 0, 32, 32},
      states = shown("btnClose") },
  },
}
