-- The player passed a friend on a level (table FriendPassedWnd): tell it, or close.

local ui = require("dialog_ui")
local button = ui.button

FriendPassedWnd = ui.window{
  id = "FriendPassedWnd", scene = "friend_passed_wnd_scene_xml",
  childs = {
    button("btnSend", 450, 470, "#FRIEND_PASSED_SEND"),
    button("btnClose", 650, 470, "#CLOSE"),
  },
}
