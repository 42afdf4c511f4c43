-- The move or time limit's window (table LimitHelper), placed by the mode at the "moves" anchor:
-- the counter scene and the buy button. Booleans are numbers. The window is part of the level's
-- display, not a modal one; every widget has an "onIdle" state, or it would stay hidden after its
-- build; they fade in over 0.2 s.

local shown = require("dialog_ui").withFade(0.2).shown

LimitHelper = {
  id = "LimitHelper", class = "UIWidget", modal = 0,
  customClientRect = {0, 0, 160, 80},
  states = shown("LimitHelper"),
  childs = {
    { id = "scene", class = "UISceneNode", scene = "limit_helper_scene_xml", states = shown("scene") },
    { id = "btnBuy", class = "UIButton", position = {115, 40}, customClientRect = {0, 0, 32, 32},
      childs = {
        { id = "btnBuyFace", class = "UISprite", position = {0, 0}, imagename = "helpers_sprites", tablename = "buy",
          states = shown("btnBuyFace") },
      },
      -- It stands up again under the pointer and at rest: its click opens a window over it, so it
      -- comes to rest without passing under the pointer.
      states = shown("btnBuy", {
        { id = "onPress", propertyChanges = {
            { target = "btnBuy", property = "offset", duration = 0.05, value = {0, 2} } } },
        { id = "onSelect", propertyChanges = {
            { target = "btnBuy", property = "offset", duration = 0.1, value = {0, 0} } } } },
        { { target = "btnBuy", property = "offset", duration = 0.1, value = {0, 0} } }) },
  },
  initialState = "onIdle",
}
