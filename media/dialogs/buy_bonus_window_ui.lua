-- The buy window of a booster, extra moves or extra time (table BuyBonusWindow); the close button has no
-- face of its own: the scene node "btnClose" draws it, so that hiding that node hides the button.
-- Generated layout: the scene widget "gui" and the buttons over it. Booleans are numbers; every
-- widget has an "onIdle" state, or it would stay hidden after its build.

local function shown(id, more)
  local list = more or {}
  list[#list + 1] = { id = "onIdle", propertyChanges = {
    { target = id, property = "transparency", duration = 0.15, value = 1 } } }
  return list
end

-- A button with a face and a localised caption that sinks while pressed.
local function button(id, x, y, caption)
  return { id = id, class = "UIButton", position = {x, y}, customClientRect = {0, 0, 180, 50},
           text = caption, fontPreset = "font_presets_lua:ButtonCaption",
           childs = { { id = id .. "Face", class = "UISprite", imagename = "dialogs_sprites", tablename = "button",
                        states = shown(id .. "Face") } },
           states = shown(id, {
             { id = "onPress", propertyChanges = {
                 { target = id, property = "offset", duration = 0.05, value = {0, 3} } } },
             { id = "onSelect", propertyChanges = {
                 { target = id, property = "offset", duration = 0.1, value = {0, 0} } } } }) }
end

BuyBonusWindow = {
  id = "BuyBonusWindow", class = "UIWidget", customClientRect = {0, 0, 1280, 720},
  states = shown("BuyBonusWindow"),
  childs = {
    { id = "gui", class = "UISceneNode", scene = "buy_bonus_window_scene_xml", states = shown("gui") },
    button("btnBuy", 550, 462, "#BUY"),
    { id = "btnClose", class = "UIButton", position = {854, 194}, customClientRect = {0, 0, 32, 32},
      states = shown("btnClose") },
  },
}
