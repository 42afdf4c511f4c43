-- The tutorial window (table TutorialWindow): the scene widget "gui" and the close button. The
-- window is placed at the point the arrow touches (the screen centre without an arrow), so the
-- close button is an invisible area over the whole screen around it: a click anywhere closes the
-- window while its close button is enabled. Booleans are numbers; every widget has an "onIdle"
-- state, or it would stay hidden after its build.

local function shown(id)
  return { { id = "onIdle", propertyChanges = {
    { target = id, property = "transparency", duration = 0.15, value = 1 } } } }
end

TutorialWindow = {
  id = "TutorialWindow", class = "UIWidget",
  states = shown("TutorialWindow"),
  childs = {
    { id = "gui", class = "UISceneNode", scene = "tutorial_window_scene_xml", states = shown("gui") },
    { id = "btnClose", class = "UIButton", position = {-4000, -4000}, customClientRect = {0, 0, 8000, 8000},
      states = shown("btnClose") },
  },
}
