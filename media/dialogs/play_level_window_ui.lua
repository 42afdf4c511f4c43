-- The level start dialog (table PlayLevelWindow): play, close, the three passive-bonus slots and
-- the friends' lists beside and below the window.

local ui = require("dialog_ui")
local button, area = ui.button, ui.area

PlayLevelWindow = ui.window{
  id = "PlayLevelWindow", scene = "play_level_window_scene_xml",
  childs = {
    button("btnPlay", 550, 436, "#PLAY"),
    ui.close("btnClose", 890, 40),
    area("btnBonusBuy1", 440, 306, 96, 96),
    area("btnBonusBuy2", 590, 306, 96, 96),
    area("btnBonusBuy3", 740, 306, 96, 96),
    { id = "leftListFriends", class = "UISceneList", scene = "friends_left_list_xml", position = {90, 66}, type = "strip", scrolling = 3, orient = "ver", states = ui.shown("leftListFriends") },
    { id = "bottomListFriends", class = "UISceneList", scene = "friends_bottom_list_xml", position = {370, 564}, type = "strip", scrolling = 3, orient = "hor", states = ui.shown("bottomListFriends") },
  },
}
