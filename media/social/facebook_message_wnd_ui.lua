-- The connection window of the social network (table FacebookMessageWnd). "btn_close" holds the
-- close button, hidden while the window waits for the connection; "btnLogout" acts only while the
-- log-out question shows.

local ui = require("dialog_ui")
local button = ui.button

FacebookMessageWnd = ui.window{
  id = "FacebookMessageWnd", scene = "facebook_message_wnd_scene_xml",
  childs = {
    button("btnLogout", 450, 436, "#FB_LOGOUT"),
    { id = "btn_close", class = "UIWidget", position = {650, 436}, customClientRect = {0, 0, 180, 50}, states = ui.shown("btn_close"),
      childs = { button("btnClose", 0, 0, "#CLOSE") } },
  },
}
