-- Sprites of the widget gallery, cut from "ui_gallery_atlas" (drawn by tools/widget_art, each cell
-- with a 2-pixel gutter): the button face (64 x 32), the check box frame and the check mark
-- (16 x 16), the thumb (12 x 20), the progress fill (128 x 16, 4-pixel start cap, 6-pixel end cap),
-- the list selection (128 x 32), the scroll line (64 x 32), the panel and the close button face
-- (32 x 32).
button = { Image0 = "ui_gallery_atlas", SrcRect0 = {2, 2, 66, 34}, Size = {200, 56} }
checkFrame = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 2, 86, 18}, Size = {32, 32} }
checkMark = { Image0 = "ui_gallery_atlas", SrcRect0 = {90, 2, 106, 18}, Size = {32, 32} }
thumb = { Image0 = "ui_gallery_atlas", SrcRect0 = {110, 2, 122, 22}, Size = {18, 30} }
fill = { Image0 = "ui_gallery_atlas", SrcRect0 = {2, 38, 130, 54}, Size = {320, 24} }
selection = { Image0 = "ui_gallery_atlas", SrcRect0 = {2, 58, 130, 90}, Size = {300, 30} }
line = { Image0 = "ui_gallery_atlas", SrcRect0 = {2, 94, 66, 126}, Size = {280, 38} }
panel = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {32, 32} }
-- Scene pieces of the scene-node, strip and book widgets.
badge = { Image0 = "ui_gallery_atlas", SrcRect0 = {90, 2, 106, 18}, Size = {64, 64} }
stripMask = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {300, 150} }
item = { Image0 = "ui_gallery_atlas", SrcRect0 = {2, 94, 66, 126}, Size = {280, 38} }
bookMask = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {300, 120} }
page = { Image0 = "ui_gallery_atlas", SrcRect0 = {2, 58, 130, 90}, Size = {280, 100} }
arrow = { Image0 = "ui_gallery_atlas", SrcRect0 = {110, 2, 122, 22}, Size = {30, 40} }
dot = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 2, 86, 18}, Size = {16, 16} }
