-- A page of the currency shop (table BuyValutaWindow): the offer list over the scene.

local ui = require("dialog_ui")
local shown, button = ui.shown, ui.button

BuyValutaWindow = ui.window{
  id = "BuyValutaWindow", scene = "buy_valuta_window_scene_xml",
  childs = {
    { id = "list", class = "UISceneList", scene = "buy_valuta_list_xml", position = {360, 226}, type = "strip", scrolling = 3, orient = "ver", states = shown("list") },
    button("btnClose", 550, 546, "#CLOSE"),
  },
}
