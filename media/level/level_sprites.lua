-- Sprites of the level screens, cut from "level_atlas" (drawn by tools/level_art: four 16-pixel
-- cells, each with a gutter of 2 pixels that repeats its edge, as the level's backdrop and frame are
-- stretched far).
backdrop = { Image0 = "level_atlas", SrcRect0 = {2, 2, 18, 18}, Size = {16, 16} }
frame = { Image0 = "level_atlas", SrcRect0 = {22, 2, 38, 18}, Size = {16, 16} }
flash = { Image0 = "level_atlas", SrcRect0 = {42, 2, 58, 18}, Size = {16, 16} }
badge = { Image0 = "level_atlas", SrcRect0 = {62, 2, 78, 18}, Size = {16, 16} }
