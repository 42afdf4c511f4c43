-- Sprites of the level screens, cut from "level_atlas" (drawn by tools/level_art: cells with a
-- gutter of 2 pixels that repeats their edge, as the level's backdrop and frame are stretched far;
-- the flash and the halo are white, for their scenes to tint).
backdrop = { Image0 = "level_atlas", SrcRect0 = {2, 2, 18, 18}, Size = {16, 16} }
frame = { Image0 = "level_atlas", SrcRect0 = {22, 2, 38, 18}, Size = {16, 16} }
flash = { Image0 = "level_atlas", SrcRect0 = {42, 2, 58, 18}, Size = {16, 16} }
halo = { Image0 = "level_atlas", SrcRect0 = {62, 2, 270, 130}, Size = {208, 128} }
