-- The holiday offer (table HolidayPurchaseWindow).

local ui = require("dialog_ui")
local button = ui.button

HolidayPurchaseWindow = ui.window{
  id = "HolidayPurchaseWindow", scene = "holiday_purchase_window_scene_xml",
  childs = {
    button("btnBuy", 450, 500, "#BUY"),
    button("btnClose", 650, 500, "#CLOSE"),
  },
}
