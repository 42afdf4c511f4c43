-- Sprites of the dialog windows, cut from the widget atlas "ui_gallery_atlas" (128 x 128) and the
-- helpers' atlas: the window panel, the dimmed backdrop, the button face, a bonus slot, the goal
-- marks and the close button's face.
panel = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 80, 96, 112}, Size = {32, 32} }
dim = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 80, 96, 112}, Size = {32, 32} }
button = { Image0 = "ui_gallery_atlas", SrcRect0 = {0, 0, 64, 32}, Size = {180, 50} }
slot = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 80, 96, 112}, Size = {32, 32} }
check = { Image0 = "ui_gallery_atlas", SrcRect0 = {80, 0, 96, 16}, Size = {24, 24} }
uncheck = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 0, 80, 16}, Size = {24, 24} }
close = { Image0 = "ui_gallery_atlas", SrcRect0 = {96, 80, 128, 112}, Size = {40, 40} }
