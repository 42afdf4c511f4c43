-- Sprites of the demo scenes, cells of "sprite_atlas" (64 x 64, 4 x 4 cells of 16 pixels).
-- "tile" plays the four cells of row 0 through its "Animation" frames.
tile = { Image0 = "sprite_atlas", SrcRect0 = {0, 0, 16, 16},
         Animation = { Frames = { {SrcRect0 = {0, 0, 16, 16}, duration = 1},
                                  {SrcRect0 = {16, 0, 32, 16}, duration = 1},
                                  {SrcRect0 = {32, 0, 48, 16}, duration = 1},
                                  {SrcRect0 = {48, 0, 64, 16}, duration = 1} } } }
-- A window of the whole atlas, used as a stencil mask.
window = { Image0 = "sprite_atlas", SrcRect0 = {0, 0, 64, 64} }
-- One cell of row 3, the bottom row.
block = { Image0 = "sprite_atlas", SrcRect0 = {0, 48, 16, 64} }
