-- Sprites of the dialog windows, cut from the widget atlas "ui_gallery_atlas": the window panel,
-- the dimmed backdrop, the button face, a bonus slot, the check marks and the close button's face.
panel = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {32, 32} }
dim = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {32, 32} }
button = { Image0 = "ui_gallery_atlas", SrcRect0 = {2, 2, 66, 34}, Size = {180, 50} }
slot = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {32, 32} }
check = { Image0 = "ui_gallery_atlas", SrcRect0 = {90, 2, 106, 18}, Size = {24, 24} }
uncheck = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 2, 86, 18}, Size = {24, 24} }
close = { Image0 = "ui_gallery_atlas", SrcRect0 = {110, 94, 142, 126}, Size = {40, 40} }
-- The windows of the level dialogs' friends' lists, cut from the panel cell (drawn only into the
-- stencil, or not at all): the left list, a column of the 220 x 72 rows, and the bottom list, a
-- row of the 96 x 130 rows.
friendsLeftList = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {220, 300} }
friendsBottomList = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {540, 130} }
