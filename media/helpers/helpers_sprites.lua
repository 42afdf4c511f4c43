-- Sprites of the level helpers' interface, cut from "helpers_atlas" (made by tools/helper_art).
moves_icon = { Image0 = "helpers_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
clock_icon = { Image0 = "helpers_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
star_on = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {32, 32} }
star_off = { Image0 = "helpers_atlas", SrcRect0 = {0, 32, 32, 64}, Size = {32, 32} }
thumb = { Image0 = "helpers_atlas", SrcRect0 = {32, 32, 64, 64}, Size = {32, 32} }
buy = { Image0 = "helpers_atlas", SrcRect0 = {64, 32, 96, 64}, Size = {32, 32} }
panel = { Image0 = "helpers_atlas", SrcRect0 = {96, 32, 128, 64}, Size = {32, 32} }
bar = { Image0 = "helpers_atlas", SrcRect0 = {128, 32, 256, 40}, Size = {128, 8} }
