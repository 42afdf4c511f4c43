-- The tutorial window (table TutorialWindow): the scene widget "gui" and the close button. The
-- window is placed at the point the arrow touches (the screen centre without an arrow), so the
-- close button is an invisible area over the whole screen around it: a click anywhere closes the
-- window while its close button is enabled. The window has no client rectangle of its own.

local ui = require("dialog_ui")

TutorialWindow = {
  id = "TutorialWindow", class = "UIWidget",
  states = ui.shown("TutorialWindow"),
  childs = {
    { id = "gui", class = "UISceneNode", scene = "tutorial_window_scene_xml", states = ui.shown("gui") },
    ui.area("btnClose", -4000, -4000, 8000, 8000),
  },
}
