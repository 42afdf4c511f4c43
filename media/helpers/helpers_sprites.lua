-- Sprites of the level helpers' interface, cut from "helpers_atlas" (made by tools/helper_art).
moves_icon = { Image0 = "helpers_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
clock_icon = { Image0 = "helpers_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
star_on = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {32, 32} }
star_off = { Image0 = "helpers_atlas", SrcRect0 = {0, 32, 32, 64}, Size = {32, 32} }
thumb = { Image0 = "helpers_atlas", SrcRect0 = {32, 32, 64, 64}, Size = {32, 32} }
buy = { Image0 = "helpers_atlas", SrcRect0 = {64, 32, 96, 64}, Size = {32, 32} }
panel = { Image0 = "helpers_atlas", SrcRect0 = {96, 32, 128, 64}, Size = {32, 32} }
bar = { Image0 = "helpers_atlas", SrcRect0 = {128, 32, 256, 40}, Size = {128, 8} }
-- The booster panel: the boosters' pictures, the lock, the plus mark and the button face.
booster_comet = { Image0 = "helpers_atlas", SrcRect0 = {0, 64, 32, 96}, Size = {32, 32} }
booster_group = { Image0 = "helpers_atlas", SrcRect0 = {32, 64, 64, 96}, Size = {32, 32} }
booster_light = { Image0 = "helpers_atlas", SrcRect0 = {64, 64, 96, 96}, Size = {32, 32} }
booster_arrow = { Image0 = "helpers_atlas", SrcRect0 = {96, 64, 128, 96}, Size = {32, 32} }
booster_detonate = { Image0 = "helpers_atlas", SrcRect0 = {128, 64, 160, 96}, Size = {32, 32} }
booster_lock = { Image0 = "helpers_atlas", SrcRect0 = {160, 64, 192, 96}, Size = {32, 32} }
booster_plus = { Image0 = "helpers_atlas", SrcRect0 = {192, 64, 224, 96}, Size = {32, 32} }
booster_face = { Image0 = "helpers_atlas", SrcRect0 = {224, 64, 256, 96}, Size = {32, 32} }
-- The boosters' effects: particle glows, the arrow and the detonate mark.
spark_meteor = { Image0 = "helpers_atlas", SrcRect0 = {0, 96, 32, 128}, Size = {32, 32} }
spark_light = { Image0 = "helpers_atlas", SrcRect0 = {32, 96, 64, 128}, Size = {32, 32} }
spark_mark = { Image0 = "helpers_atlas", SrcRect0 = {64, 96, 96, 128}, Size = {32, 32} }
bonus_arrow = { Image0 = "helpers_atlas", SrcRect0 = {96, 96, 128, 128}, Size = {32, 32} }
detonate_mark = { Image0 = "helpers_atlas", SrcRect0 = {160, 96, 192, 128}, Size = {32, 32} }
