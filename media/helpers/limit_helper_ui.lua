-- The move or time limit's window (table LimitHelper), placed by the mode at the "moves" anchor:
-- the counter scene and the buy button. Booleans are numbers.
LimitHelper = {
  id = "LimitHelper", class = "UIWidget",
  customClientRect = {0, 0, 160, 80},
  childs = {
    { id = "scene", class = "UISceneNode", scene = "limit_helper_scene_xml" },
    { id = "btnBuy", class = "UIButton", position = {124, 40},
      childs = {
        { id = "btnBuyFace", class = "UISprite", position = {0, 0}, imagename = "helpers_sprites", tablename = "buy" },
      },
      states = {
        { id = "onIdle", propertyChanges = {
            { target = "btnBuy", property = "offset", duration = 0.1, value = {0, 0} } } },
        { id = "onPress", propertyChanges = {
            { target = "btnBuy", property = "offset", duration = 0.05, value = {0, 2} } } },
      } },
  },
}
