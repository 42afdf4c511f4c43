-- Friends to ask for moves (table HelpRandomFriendsWnd): the list of friends, select all, send to the checked ones, close.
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

HelpRandomFriendsWnd = {
  id = "HelpRandomFriendsWnd", class = "UIWidget", customClientRect = {0, 0, 1280, 720},
  states = shown("HelpRandomFriendsWnd"),
  childs = {
    { id = "gui", class = "UISceneNode", scene = "help_random_friends_wnd_scene_xml", states = shown("gui") },
    { id = "requests_list", class = "UISceneList", scene = "social_list_xml", position = {400, 210}, type = "strip", scrolling = 3, orient = "ver", states = shown("requests_list") },
    button("btnSelectAll", 360, 500, "#SELECT_ALL"),
    button("btnOk", 550, 500, "#SEND"),
    button("btnClose", 740, 500, "#CLOSE"),
  },
}
