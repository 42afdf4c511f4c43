-- The level map's interface (table MapInterface): the top panel's scene "gui" with invisible buttons
-- over its three balances that open the shop's pages, and the menu button. Its pieces fade in over
-- 0.2 s.

local ui = require("dialog_ui").withFade(0.2)
local button, area = ui.button, ui.area

MapInterface = ui.window{
  id = "MapInterface", scene = "map_interface_scene_xml",
  childs = {
    area("btnBuySilver", 290, 10, 220, 56),
    area("btnBuyGold", 530, 10, 220, 56),
    area("btnBuyStars", 770, 10, 220, 56),
    button("btnMapMenu", 1080, 650, "#MAP_MENU"),
    area("btnMail", 20, 620, 80, 80),
  },
  events = {
    { element = "btnBuySilver", slot = "clicked", command = "showBuySilverWindow" },
    { element = "btnBuyGold", slot = "clicked", command = "showBuyGoldWindow" },
    { element = "btnBuyStars", slot = "clicked", command = "showBuyStarsWindow" },
    { element = "btnMapMenu", slot = "clicked", command = "showMenu" },
    { element = "btnMail", slot = "clicked", command = "showMail" },
  },
}
