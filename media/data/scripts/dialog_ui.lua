-- The pieces the dialog descriptions are built of (media/dialogs/*_ui.lua load it with
-- require("dialog_ui")): the window over the whole design screen with its scene widget "gui",
-- buttons with a face and a localised caption, invisible buttons over a part of the scene, close
-- buttons and check boxes. Booleans are numbers; every widget has an "onIdle" state, or it would
-- stay hidden after its build. Everything fades in over 0.15 s; require("dialog_ui").withFade(seconds)
-- gives the same pieces fading in over other seconds (the level map's screens take 0.2 s).

-- The pieces, fading in over `fade` seconds.
local function make(fade)
  local ui = {}

  -- The states of a widget that fades in when it is built, after the states in `more`; the
  -- property changes in `idle` (optional) join its "onIdle".
  function ui.shown(id, more, idle)
    local list = more or {}
    local changes = { { target = id, property = "transparency", duration = fade, value = 1 } }
    for _, change in ipairs(idle or {}) do
      changes[#changes + 1] = change
    end
    list[#list + 1] = { id = "onIdle", propertyChanges = changes }
    return list
  end

  -- The states of a button that fades in and sinks by `depth` pixels while pressed. It stands up
  -- again under the pointer and at rest: a button that opened a window over its own goes back to
  -- rest without passing under the pointer.
  local function sinking(id, depth)
    local function up()
      return { target = id, property = "offset", duration = 0.1, value = {0, 0} }
    end
    return ui.shown(id, {
      { id = "onPress", propertyChanges = {
          { target = id, property = "offset", duration = 0.05, value = {0, depth} } } },
      { id = "onSelect", propertyChanges = { up() } } }, { up() })
  end

  -- A button with a face and a localised caption that sinks while pressed; 180 pixels wide, or
  -- `width` (optional) for a caption that needs more room in some language.
  function ui.button(id, x, y, caption, width)
    local w = width or 180
    return { id = id, class = "UIButton", position = {x, y}, customClientRect = {0, 0, w, 50},
             text = caption, fontPreset = "font_presets_lua:ButtonCaption",
             childs = { { id = id .. "Face", class = "UISprite", imagename = "dialogs_sprites", tablename = "button",
                          size = {w, 50}, states = ui.shown(id .. "Face") } },
             states = sinking(id, 3) }
  end

  -- An invisible button over a part of the scene.
  function ui.area(id, x, y, w, h)
    return { id = id, class = "UIButton", position = {x, y}, customClientRect = {0, 0, w, h}, states = ui.shown(id) }
  end

  -- A close button: a round face with a cross.
  function ui.close(id, x, y)
    return { id = id, class = "UIButton", position = {x, y}, customClientRect = {0, 0, 40, 40},
             childs = { { id = id .. "Face", class = "UISprite", imagename = "dialogs_sprites", tablename = "close",
                          states = ui.shown(id .. "Face") } },
             states = sinking(id, 2) }
  end

  -- A check box: a box and its tick (shown while checked).
  function ui.check(id, x, y)
    return { id = id, class = "UICheckBox", position = {x, y}, customClientRect = {0, 0, 32, 32}, thumb = id .. "Tick",
             childs = { { id = id .. "Box", class = "UISprite", imagename = "shop_sprites", tablename = "box",
                          scale = {2, 2}, states = ui.shown(id .. "Box") },
                        { id = id .. "Tick", class = "UISprite", imagename = "shop_sprites", tablename = "tick",
                          scale = {2, 2}, states = ui.shown(id .. "Tick") } },
             states = ui.shown(id) }
  end

  -- A dialog window { id = ..., scene = ..., childs = {...}, events = {...} }: a widget over the
  -- 1280 x 720 design screen whose first child is the scene widget "gui" showing `scene`, then the
  -- given children; `events` (optional) binds its widgets' slots to commands.
  function ui.window(description)
    local childs = { { id = "gui", class = "UISceneNode", scene = description.scene, states = ui.shown("gui") } }
    for _, child in ipairs(description.childs or {}) do
      childs[#childs + 1] = child
    end
    return { id = description.id, class = "UIWidget", customClientRect = {0, 0, 1280, 720},
             states = ui.shown(description.id), childs = childs, events = description.events }
  end

  ui.withFade = make
  return ui
end

return make(0.15)
