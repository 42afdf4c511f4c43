-- The level map's interface (table MapInterface): the top panel's scene "gui" with invisible buttons
-- over its three balances that open the shop's pages, and the menu button.
-- Booleans are numbers; every widget has an "onIdle" state, or it would stay hidden after its build.

local function shown(id, more)
  local list = more or {}
  list[#list + 1] = { id = "onIdle", propertyChanges = {
    { target = id, property = "transparency", duration = 0.2, value = 1 } } }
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

-- An invisible button over a part of the scene.
local function area(id, x, y, w, h)
  return { id = id, class = "UIButton", position = {x, y}, customClientRect = {0, 0, w, h}, states = shown(id) }
end

MapInterface = {
  id = "MapInterface", class = "UIWidget", customClientRect = {0, 0, 1280, 720},
  states = shown("MapInterface"),
  childs = {
    { id = "gui", class = "UISceneNode", scene = "map_interface_scene_xml", states = shown("gui") },
    area("btnBuySilver", 290, 10, 220, 56),
    area("btnBuyGold", 530, 10, 220, 56),
    area("btnBuyStars", 770, 10, 220, 56),
    button("btnMapMenu", 1080, 650, "#MAP_MENU"),
    area("btnMail", 20, 620, 80, 80),
  },
  events = {
    { element = "btnBuySilver", slot = "clicked", command = "showBuySilverWindow" },
    { element = "btnBuyGold", slot = "clicked", command = "showBuyGoldWindow" },
    { element = "btnBuyStars", slot = "clicked", command = "showBuyStarsWindow" },
    { element = "btnMapMenu", slot = "clicked", command = "showMenu" },
    { element = "btnMail", slot = "clicked", command = "showMail" },
  },
}
