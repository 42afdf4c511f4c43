-- A small screen of plain widgets for tools/ui_view: three boxes that rise and light up under
-- the pointer, and a modal popup (loaded after the screen, so drawn over it) that a click
-- outside it fades away. Booleans are numbers (1 or 0).
-- Plain widgets have no "size": their hit rectangles come from "customClientRect".

local function box(id, x, y, w, h, color)
  return {
    id = id, class = "UIWidget",
    position = {x, y},
    customClientRect = {0, 0, w, h},
    states = {
      { id = "onIdle", propertyChanges = {
          { target = id, property = "transparency", duration = 0.2, value = 0.6 },
          { target = id, property = "offset", duration = 0.2, value = {0, 0} },
          { target = id, property = "color", value = color } } },
      { id = "onSelect", propertyChanges = {
          { target = id, property = "transparency", duration = 0.15, value = 1 },
          { target = id, property = "offset", duration = 0.15, value = {0, -12} } } },
    },
    initialState = "onIdle",
  }
end

DemoScreen = {
  id = "demoScreen", class = "UIWidget",
  modal = 0,
  customClientRect = {0, 0, 1280, 720},
  childs = {
    box("boxRed", 120, 260, 240, 160, {220, 60, 50, 255}),
    box("boxGreen", 520, 260, 240, 160, {60, 180, 80, 255}),
    box("boxBlue", 920, 260, 240, 160, {50, 90, 220, 255}),
  },
  states = {
    { id = "onIdle", propertyChanges = {
        { target = "demoScreen", property = "transparency", value = 1 },
        { target = "demoScreen", property = "color", value = {40, 40, 48, 255} } } },
  },
  initialState = "onIdle",
}

DemoPopup = {
  id = "demoPopup", class = "UIWidget",
  position = {440, 80},
  customClientRect = {0, 0, 400, 120},
  modal = 1,
  hideWidgetOnOutsideClick = 1,
  hideStateDuration = 0.3,
  states = {
    { id = "onIdle", propertyChanges = {
        { target = "demoPopup", property = "transparency", duration = 0.3, value = 1 },
        { target = "demoPopup", property = "offset", duration = 0.3, value = {0, 0} },
        { target = "demoPopup", property = "color", value = {240, 200, 60, 255} } } },
    { id = "onHide", propertyChanges = {
        { target = "demoPopup", property = "transparency", duration = 0.3, value = 0 },
        { target = "demoPopup", property = "offset", duration = 0.3, value = {0, -60} } } },
  },
  initialState = "onIdle",
}
