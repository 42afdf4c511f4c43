-- The win dialog (table WinLevelWindow): next, close and the friends' lists beside and below it.

local ui = require("dialog_ui")
local button = ui.button

WinLevelWindow = ui.window{
  id = "WinLevelWindow", scene = "win_level_window_scene_xml",
  childs = {
    button("btnNext", 660, 406, "#NEXT"),
    button("btnClose", 440, 406, "#CLOSE"),
    { id = "leftListFriends", class = "UISceneList", scene = "friends_left_list_xml", position = {110, 96}, type = "strip", scrolling = 3, orient = "ver", states = ui.shown("leftListFriends") },
    { id = "bottomListFriends", class = "UISceneList", scene = "friends_bottom_list_xml", position = {370, 534}, type = "strip", scrolling = 3, orient = "hor", states = ui.shown("bottomListFriends") },
  },
}
