-- The connection window of the social network (table FacebookMessageWnd). "btn_close" holds the
-- close button, hidden while the window waits for the connection; "btnLogout" acts only while the
-- log-out question shows.
-- Booleans are numbers; every widget has an "onIdle" state, or it would stay hidden after its build.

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

FacebookMessageWnd = {
  id = "FacebookMessageWnd", class = "UIWidget", customClientRect = {0, 0, 1280, 720},
  states = shown("FacebookMessageWnd"),
  childs = {
    { id = "gui", class = "UISceneNode", scene = "facebook_message_wnd_scene_xml", states = shown("gui") },
    button("btnLogout", 450, 420, "#FB_LOGOUT"),
    { id = "btn_close", class = "UIWidget", position = {650, 420}, customClientRect = {0, 0, 180, 50}, states = shown("btn_close"),
      childs = { button("btnClose", 0, 0, "#CLOSE") } },
  },
}
