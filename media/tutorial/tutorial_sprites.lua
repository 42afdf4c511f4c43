-- Sprites of the tutorial window and its blackout masks, cut from "tutorial_atlas" (256 x 256,
-- drawn by tools/tutorial_art). A mask is black and opaque around its hole; its border texels
-- are stretched over the rest of the screen.
mask_round = { Image0 = "tutorial_atlas", SrcRect0 = {0, 0, 128, 128}, Size = {128, 128} }
mask_button = { Image0 = "tutorial_atlas", SrcRect0 = {128, 0, 256, 128}, Size = {128, 128} }
arrow = { Image0 = "tutorial_atlas", SrcRect0 = {0, 128, 64, 192}, Size = {64, 64} }
aura = { Image0 = "tutorial_atlas", SrcRect0 = {65, 129, 127, 191}, Size = {64, 64} }
close = { Image0 = "tutorial_atlas", SrcRect0 = {128, 128, 160, 160}, Size = {32, 32} }
