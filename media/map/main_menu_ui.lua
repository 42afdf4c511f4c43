-- The main menu (table MainMenu): the scene widget "gui" and the buttons over it. Play enters the
-- main mode, which shows its level map; options; exit asks first; the social button connects.
-- Its pieces fade in over 0.2 s, as the level map's do.

local ui = require("dialog_ui").withFade(0.2)
local button = ui.button

MainMenu = ui.window{
  id = "MainMenu", scene = "main_menu_scene_xml",
  childs = {
    button("btnPlay", 550, 300, "#PLAY"),
    button("btnOptions", 550, 370, "#OPTIONS"),
    button("btnExit", 550, 440, "#EXIT"),
    button("btnFacebook", 1070, 630, "#SOCIAL_CONNECT"),
  },
  events = {
    { element = "btnPlay", slot = "clicked", command = "activateMode:MainMode" },
    { element = "btnOptions", slot = "clicked", command = "showOptions" },
    { element = "btnExit", slot = "clicked", command = "exit" },
    { element = "btnFacebook", slot = "clicked", command = "connectFacebook" },
  },
}
