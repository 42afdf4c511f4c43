-- The gifts friends have sent (table RequestsWnd): the list of requests, select all (its mark stands at its
-- left), accept the checked ones, close.

local ui = require("dialog_ui")
local button, area = ui.button, ui.area

RequestsWnd = ui.window{
  id = "RequestsWnd", scene = "requests_wnd_scene_xml",
  childs = {
    { id = "requests_list", class = "UISceneList", scene = "social_list_xml", position = {400, 210}, type = "strip", scrolling = 3, orient = "ver", states = ui.shown("requests_list") },
    button("btnSelectAll", 376, 500, "#SELECT_ALL"),
    -- The select-all mark's box clicks as its button does: the window lays this area over the box.
    area("btnSelectAllBox", 0, 0, 0, 0),
    button("btnOk", 566, 500, "#ACCEPT"),
    button("btnClose", 756, 500, "#CLOSE"),
  },
}
