-- The widget gallery for tools/ui_view (table UiGallery): one of each widget class, drawn with
-- the bundled fonts, the gallery sprites and scenes and a bundled particle effect. Booleans are numbers (1 or 0). Every widget has an
-- "onIdle" state of its own, or it would end its build hidden.

local function shown(id, more)
  local list = more or {}
  list[#list + 1] = { id = "onIdle", propertyChanges = {
    { target = id, property = "transparency", duration = 0.2, value = 1 } } }
  return list
end

local function sprite(id, x, y, table, extra)
  local w = { id = id, class = "UISprite", position = {x, y}, imagename = "ui_gallery_sprites",
              tablename = table, states = shown(id) }
  for k, v in pairs(extra or {}) do w[k] = v end
  return w
end

local function label(id, x, y, w, h, text, preset)
  return { id = id, class = "UILabel", position = {x, y}, size = {w, h}, text = text,
           fontPreset = "font_presets_lua:" .. (preset or "Paragraph"), states = shown(id) }
end

-- A button that sinks while pressed and rises again under the pointer.
local function buttonStates(id)
  return shown(id, {
    { id = "onSelect", propertyChanges = {
        { target = id, property = "offset", duration = 0.1, value = {0, 0} } } },
    { id = "onPress", propertyChanges = {
        { target = id, property = "offset", duration = 0.05, value = {0, 3} } } },
  })
end

local lines = {}
for i = 1, 6 do
  lines[i] = sprite("scrollLine" .. i, 0, (i - 1) * 40, "line", {
    childs = { label("scrollText" .. i, 0, 0, 280, 38, "Scrolled line " .. i) } })
  lines[i].childs[1].halign = 1
  lines[i].childs[1].valign = 1
end

local stripItems = {}
for i = 1, 6 do
  stripItems[i] = { scene = "ui_gallery_item_xml", id = "item" .. i }
end

local entries = {}
for i = 1, 6 do
  entries[i] = label("listLine" .. i, 0, (i - 1) * 32, 300, 32, "List entry " .. i)
  entries[i].halign = 1
  entries[i].valign = 1
end

UiGallery = {
  id = "UiGallery", class = "UIWidget", modal = 0,
  customClientRect = {0, 0, 1280, 720},
  states = { { id = "onIdle", propertyChanges = {
    { target = "UiGallery", property = "transparency", value = 1 },
    { target = "UiGallery", property = "color", value = {24, 26, 34, 255} } } } },
  initialState = "onIdle",
  childs = {
    label("galleryTitle", 0, 20, 1280, 60, "Widget gallery", "Title"),

    -- Column 1: button, check box, labels, sprite.
    { id = "galleryButton", class = "UIButton", position = {80, 120},
      text = "Press me", fontPreset = "font_presets_lua:ButtonCaption",
      childs = { sprite("galleryButtonFace", 0, 0, "button") },
      states = buttonStates("galleryButton") },
    { id = "galleryCheck", class = "UICheckBox", position = {80, 210}, thumb = "galleryCheckMark",
      childs = { sprite("galleryCheckFrame", 0, 0, "checkFrame"), sprite("galleryCheckMark", 0, 0, "checkMark") },
      states = shown("galleryCheck") },
    label("galleryCheckText", 124, 210, 240, 32, "Check me"),
    label("galleryLocalised", 80, 270, 320, 32, "#APP_WINDOW_TITLE", "Plain"),
    label("galleryParagraph", 80, 310, 320, 90,
          "A paragraph of the small font, wrapped to the width of its box by the label.", "Paragraph"),
    { id = "galleryInvisible", class = "UILabel", position = {80, 400}, size = {320, 30},
      text = "never seen: alpha 0", font = "small_font_fnt", color = {255, 255, 255, 0},
      states = shown("galleryInvisible") },
    sprite("gallerySprite", 80, 460, "panel", {
      scale = {2, 2},
      states = {
        { id = "onSelect", propertyChanges = {
            { target = "gallerySprite", property = "scale", duration = 0.2, value = {2.5, 2.5} } } },
        { id = "onIdle", propertyChanges = {
            { target = "gallerySprite", property = "transparency", duration = 0.2, value = 1 },
            { target = "gallerySprite", property = "scale", duration = 0.2, value = {2, 2} } } } } }),

    -- Column 2: progress bar, text edit, scroll area with its bar.
    { id = "galleryProgress", class = "UIProgressBar", position = {480, 130},
      bar = "galleryProgressFill", thumb = "galleryProgressThumb", lrOffsets = {4, 6}, kinetic = 1,
      childs = { sprite("galleryProgressFill", 0, 0, "fill"), sprite("galleryProgressThumb", 0, -3, "thumb") },
      states = shown("galleryProgress") },
    label("galleryProgressText", 480, 164, 320, 30, "Drag the bar"),
    sprite("galleryEditPanel", 480, 220, "panel", { size = {320, 40} }),
    { id = "galleryEdit", class = "UITextEdit", position = {640, 240}, maxLength = 8,
      filterSpecialCharacters = 1, font = "font2_fnt", color = {255, 255, 255, 255},
      states = shown("galleryEdit") },
    { id = "galleryScroll", class = "UIScrollArea", position = {480, 300}, size = {280, 160},
      progressBar = "galleryScrollBar", childs = lines, states = shown("galleryScroll") },
    { id = "galleryScrollBar", class = "UIProgressBar", position = {770, 300}, orientation = 1,
      thumb = "galleryScrollThumb",
      childs = { sprite("galleryScrollTrack", 0, 0, "panel", { size = {18, 160} }),
                 sprite("galleryScrollThumb", 0, 0, "thumb") },
      states = shown("galleryScrollBar") },

    -- Column 3: list view.
    { id = "galleryList", class = "UIListView", position = {880, 130}, size = {300, 192}, lineHeight = 32,
      selectionImagename = "ui_gallery_sprites", selectionTablename = "selection",
      childs = { { id = "childScrollArea", class = "UIScrollArea", childs = entries,
                   states = shown("childScrollArea") } },
      states = shown("galleryList") },

    -- Scene widgets: a particle effect, a scene node that answers the pointer with its markers
    -- (and a node of its scene borrowed by a child widget), a strip list and a book.
    { id = "galleryEffect", class = "UIParticleFX", filename = "fire_fx", position = {300, 650},
      states = shown("galleryEffect") },
    label("galleryEffectText", 80, 660, 200, 30, "Particle effect"),
    { id = "galleryBadge", class = "UISceneNode", scene = "ui_gallery_badge_xml", position = {560, 520},
      states = shown("galleryBadge", {
        { id = "onSelect", propertyChanges = {
            { target = "galleryBadge", property = "transparency", value = 1 } } } }),
      childs = { { id = "galleryBadgeFace", class = "UISceneNode", scene = "@parentui_gallery_badge_xml/badge",
                   states = shown("galleryBadgeFace") } } },
    label("galleryBadgeText", 480, 600, 240, 30, "Scene node"),
    { id = "galleryStrip", class = "UISceneList", scene = "ui_gallery_strip_xml", position = {880, 350},
      type = "strip", scrolling = 3, orient = "ver", items = stripItems, states = shown("galleryStrip") },
    { id = "galleryBook", class = "UISceneList", scene = "ui_gallery_book_xml", position = {920, 540},
      type = "book", scrolling = 3, orient = "hor",
      items = { { scene = "ui_gallery_page_xml", id = "page1" }, { scene = "ui_gallery_page_xml", id = "page2" },
                { scene = "ui_gallery_page_xml", id = "page3" } },
      states = shown("galleryBook") },
  },
}
