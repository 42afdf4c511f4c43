-- Sprites of the level helpers' interface, cut from "helpers_atlas" (made by tools/helper_art).
moves_icon = { Image0 = "helpers_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
clock_icon = { Image0 = "helpers_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
star_on = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {32, 32} }
star_off = { Image0 = "helpers_atlas", SrcRect0 = {2, 38, 34, 70}, Size = {32, 32} }
thumb = { Image0 = "helpers_atlas", SrcRect0 = {38, 38, 70, 70}, Size = {32, 32} }
buy = { Image0 = "helpers_atlas", SrcRect0 = {74, 38, 106, 70}, Size = {32, 32} }
panel = { Image0 = "helpers_atlas", SrcRect0 = {110, 38, 142, 70}, Size = {32, 32}, Slice = {3, 3, 3, 3} }
bar = { Image0 = "helpers_atlas", SrcRect0 = {146, 38, 274, 46}, Size = {128, 8} }
-- The booster panel: the boosters' pictures, the lock, the plus mark and the button face.
booster_comet = { Image0 = "helpers_atlas", SrcRect0 = {2, 74, 34, 106}, Size = {32, 32} }
booster_group = { Image0 = "helpers_atlas", SrcRect0 = {38, 74, 70, 106}, Size = {32, 32} }
booster_light = { Image0 = "helpers_atlas", SrcRect0 = {74, 74, 106, 106}, Size = {32, 32} }
booster_arrow = { Image0 = "helpers_atlas", SrcRect0 = {110, 74, 142, 106}, Size = {32, 32} }
booster_detonate = { Image0 = "helpers_atlas", SrcRect0 = {146, 74, 178, 106}, Size = {32, 32} }
booster_lock = { Image0 = "helpers_atlas", SrcRect0 = {182, 74, 214, 106}, Size = {32, 32} }
booster_plus = { Image0 = "helpers_atlas", SrcRect0 = {218, 74, 250, 106}, Size = {32, 32} }
booster_face = { Image0 = "helpers_atlas", SrcRect0 = {254, 74, 286, 106}, Size = {32, 32} }
-- The boosters' effects: particle glows, the arrow and the detonate mark.
spark_meteor = { Image0 = "helpers_atlas", SrcRect0 = {2, 110, 34, 142}, Size = {32, 32} }
spark_light = { Image0 = "helpers_atlas", SrcRect0 = {38, 110, 70, 142}, Size = {32, 32} }
spark_mark = { Image0 = "helpers_atlas", SrcRect0 = {74, 110, 106, 142}, Size = {32, 32} }
bonus_arrow = { Image0 = "helpers_atlas", SrcRect0 = {110, 110, 142, 142}, Size = {32, 32} }
detonate_mark = { Image0 = "helpers_atlas", SrcRect0 = {182, 110, 214, 142}, Size = {32, 32} }
