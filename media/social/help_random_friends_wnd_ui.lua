-- Friends to ask for moves (table HelpRandomFriendsWnd): the list of friends, select all, send to the checked ones, close.

local ui = require("dialog_ui")
local button, area = ui.button, ui.area

HelpRandomFriendsWnd = ui.window{
  id = "HelpRandomFriendsWnd", scene = "help_random_friends_wnd_scene_xml",
  childs = {
    { id = "requests_list", class = "UISceneList", scene = "social_list_xml", position = {400, 210}, type = "strip", scrolling = 3, orient = "ver", states = ui.shown("requests_list") },
    button("btnSelectAll", 376, 500, "#SELECT_ALL"),
    -- The select-all mark's box clicks as its button does: the window lays this area over the box.
    area("btnSelectAllBox", 0, 0, 0, 0),
    button("btnOk", 566, 500, "#SEND"),
    button("btnClose", 756, 500, "#CLOSE"),
  },
}
