-- Sprites of the tutorial window and its blackout masks, cut from "tutorial_atlas" (drawn by
-- tools/tutorial_art, each cell with a 2-pixel gutter). A mask is black and opaque around its hole;
-- its border texels are stretched over the rest of the screen. The aura shows its cell but for the
-- outermost texels, which its glow has faded out in.
mask_round = { Image0 = "tutorial_atlas", SrcRect0 = {2, 2, 130, 130}, Size = {128, 128} }
mask_button = { Image0 = "tutorial_atlas", SrcRect0 = {138, 2, 266, 130}, Size = {128, 128} }
-- The button mask drawn wide, for a spotlight on a counter panel of 160 x 80.
mask_counter = { Image0 = "tutorial_atlas", SrcRect0 = {138, 2, 266, 130}, Size = {240, 128} }
arrow = { Image0 = "tutorial_atlas", SrcRect0 = {2, 134, 66, 198}, Size = {64, 64} }
aura = { Image0 = "tutorial_atlas", SrcRect0 = {71, 135, 133, 197}, Size = {64, 64} }
close = { Image0 = "tutorial_atlas", SrcRect0 = {138, 134, 170, 166}, Size = {32, 32} }
