-- The main menu (table MainMenu): the scene widget "gui" and the buttons over it. Play enters the
-- main mode, which shows its level map; options; exit asks first; the social button connects.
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

MainMenu = {
  id = "MainMenu", class = "UIWidget", customClientRect = {0, 0, 1280, 720},
  states = shown("MainMenu"),
  childs = {
    { id = "gui", class = "UISceneNode", scene = "main_menu_scene_xml", states = shown("gui") },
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
