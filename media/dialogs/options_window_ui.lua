-- The options (table OptionsWindow): the check boxes beside their captions in the scene.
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

-- A check box: a box and its tick (shown while checked).
local function check(id, x, y)
  return { id = id, class = "UICheckBox", position = {x, y}, customClientRect = {0, 0, 32, 32}, thumb = id .. "Tick",
           childs = { { id = id .. "Box", class = "UISprite", imagename = "shop_sprites", tablename = "box",
                        scale = {2, 2}, states = shown(id .. "Box") },
                      { id = id .. "Tick", class = "UISprite", imagename = "shop_sprites", tablename = "tick",
                        scale = {2, 2}, states = shown(id .. "Tick") } },
           states = shown(id) }
end

OptionsWindow = {
  id = "OptionsWindow", class = "UIWidget", customClientRect = {0, 0, 1280, 720},
  states = shown("OptionsWindow"),
  childs = {
    { id = "gui", class = "UISceneNode", scene = "options_window_scene_xml", states = shown("gui") },
    check("checkFullScreen", 380, 206),
    check("checkGameCursor", 680, 206),
    button("btnReset", 360, 410, "#RESET_PROGRESS"),
    button("btnAuthors", 740, 410, "#AUTHORS"),
    button("btnAccept", 450, 520, "#ACCEPT"),
    button("btnClose", 650, 520, "#CLOSE"),
  },
}
