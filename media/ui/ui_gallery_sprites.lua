-- Sprites of the widget gallery, cut from "ui_gallery_atlas" (128 x 128, drawn by tools/widget_art):
--   (0, 0)-(64, 32) button face, (64, 0)-(80, 16) check box frame, (80, 0)-(96, 16) check mark,
--   (96, 0)-(108, 20) thumb, (0, 32)-(128, 48) progress fill (4-pixel start cap, 6-pixel end cap),
--   (0, 48)-(128, 80) list selection, (0, 80)-(64, 112) scroll line, (64, 80)-(96, 112) panel,
--   (96, 80)-(128, 112) close button face.
button = { Image0 = "ui_gallery_atlas", SrcRect0 = {0, 0, 64, 32}, Size = {200, 56} }
checkFrame = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 0, 80, 16}, Size = {32, 32} }
checkMark = { Image0 = "ui_gallery_atlas", SrcRect0 = {80, 0, 96, 16}, Size = {32, 32} }
thumb = { Image0 = "ui_gallery_atlas", SrcRect0 = {96, 0, 108, 20}, Size = {18, 30} }
fill = { Image0 = "ui_gallery_atlas", SrcRect0 = {0, 32, 128, 48}, Size = {320, 24} }
selection = { Image0 = "ui_gallery_atlas", SrcRect0 = {0, 48, 128, 80}, Size = {300, 30} }
line = { Image0 = "ui_gallery_atlas", SrcRect0 = {0, 80, 64, 112}, Size = {280, 38} }
panel = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 80, 96, 112}, Size = {32, 32} }
-- Scene pieces of the scene-node, strip and book widgets.
badge = { Image0 = "ui_gallery_atlas", SrcRect0 = {80, 0, 96, 16}, Size = {64, 64} }
stripMask = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 80, 96, 112}, Size = {300, 150} }
item = { Image0 = "ui_gallery_atlas", SrcRect0 = {0, 80, 64, 112}, Size = {280, 38} }
bookMask = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 80, 96, 112}, Size = {300, 120} }
page = { Image0 = "ui_gallery_atlas", SrcRect0 = {0, 48, 128, 80}, Size = {280, 100} }
arrow = { Image0 = "ui_gallery_atlas", SrcRect0 = {96, 0, 108, 20}, Size = {30, 40} }
dot = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 0, 80, 16}, Size = {16, 16} }
