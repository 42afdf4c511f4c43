-- Sprites of the dialog windows, cut from the widget atlas "ui_gallery_atlas" and the
-- helpers' atlas: the window panel, the dimmed backdrop, the button face, a bonus slot, the goal
-- marks and the close button's face.
panel = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {32, 32} }
dim = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {32, 32} }
button = { Image0 = "ui_gallery_atlas", SrcRect0 = {2, 2, 66, 34}, Size = {180, 50} }
slot = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {32, 32} }
check = { Image0 = "ui_gallery_atlas", SrcRect0 = {90, 2, 106, 18}, Size = {24, 24} }
uncheck = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 2, 86, 18}, Size = {24, 24} }
close = { Image0 = "ui_gallery_atlas", SrcRect0 = {110, 94, 142, 126}, Size = {40, 40} }
