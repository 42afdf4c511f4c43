-- The fail dialog (table FailLevelWindow): replay, close and the friends' lists beside and below it.

local ui = require("dialog_ui")
local button = ui.button

FailLevelWindow = ui.window{
  id = "FailLevelWindow", scene = "fail_level_window_scene_xml",
  childs = {
    button("btnReplay", 440, 370, "#REPLAY"),
    button("btnClose", 660, 370, "#CLOSE"),
    { id = "leftListFriends", class = "UISceneList", scene = "friends_left_list_xml", position = {110, 126}, type = "strip", scrolling = 3, orient = "ver", states = ui.shown("leftListFriends") },
    { id = "bottomListFriends", class = "UISceneList", scene = "friends_bottom_list_xml", position = {370, 504}, type = "strip", scrolling = 3, orient = "hor", states = ui.shown("bottomListFriends") },
  },
}
