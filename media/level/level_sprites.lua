-- Sprites of the level screens, cut from "sprite_atlas" (64 x 64, 4 x 4 cells of 16 pixels).
backdrop = { Image0 = "sprite_atlas", SrcRect0 = {0, 48, 16, 64}, Size = {16, 16} }
frame = { Image0 = "sprite_atlas", SrcRect0 = {16, 48, 32, 64}, Size = {16, 16} }
flash = { Image0 = "sprite_atlas", SrcRect0 = {32, 48, 48, 64}, Size = {16, 16} }
badge = { Image0 = "sprite_atlas", SrcRect0 = {48, 48, 64, 64}, Size = {16, 16} }
