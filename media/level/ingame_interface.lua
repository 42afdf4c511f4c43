-- The in-game interface (table IngameInterface): the menu button, placed by the level at its
-- "menuButton" anchor, with the level map's button face and its localised caption "Menu" fitted to
-- the 80 x 48 corner. Its click runs the command "showIngameMenu". Booleans are numbers.
-- The face is given its size, not scaled down: the caption is centred in the button's extent,
-- which counts a child sprite at its unscaled size.
IngameInterface = {
  id = "ingameInterface", class = "UIWidget",
  customClientRect = {0, 0, 80, 48},
  childs = {
    { id = "btnMenu", class = "UIButton", position = {0, 0}, customClientRect = {0, 0, 80, 48},
      text = "#MAP_MENU", fontPreset = "font_presets_lua:ButtonCaption",
      childs = {
        { id = "btnMenuFace", class = "UISprite", position = {0, 0}, imagename = "dialogs_sprites", tablename = "button",
          size = {80, 48},
          states = { { id = "onIdle", propertyChanges = {
              { target = "btnMenuFace", property = "transparency", duration = 0.2, value = 1 } } } } },
      },
      states = {
        { id = "onIdle", propertyChanges = {
            { target = "btnMenu", property = "transparency", duration = 0.2, value = 1 },
            { target = "btnMenu", property = "offset", duration = 0.1, value = {0, 0} } } },
        { id = "onPress", propertyChanges = {
            { target = "btnMenu", property = "offset", duration = 0.05, value = {0, 3} } } },
      } },
  },
  events = {
    { element = "btnMenu", slot = "clicked", command = "showIngameMenu" },
  },
  states = {
    { id = "onIdle", propertyChanges = {
        { target = "ingameInterface", property = "transparency", duration = 0.3, value = 1 } } },
  },
  initialState = "onIdle",
}
