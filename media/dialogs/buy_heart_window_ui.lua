-- Buying a heart (table BuyHeartWindow); the buy button sits on a panel that shows only with no heart left.

local ui = require("dialog_ui")
local shown, button = ui.shown, ui.button

BuyHeartWindow = ui.window{
  id = "BuyHeartWindow", scene = "buy_heart_window_scene_xml",
  childs = {
    { id = "buyPanel", class = "UIWidget", position = {410, 390}, customClientRect = {0, 0, 180, 50}, states = shown("buyPanel"),
      childs = { button("btnBuy", 0, 0, "#BUY") } },
    button("btnAskFriends", 690, 390, "#ASK_FRIENDS"),
    button("btnClose", 550, 482, "#CLOSE"),
  },
}
