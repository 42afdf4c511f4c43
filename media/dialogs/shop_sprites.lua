-- Sprites of the shop, hearts, daily reward and volume bars, cut from "shop_atlas" (128 x 64): the
-- silver and gold coins, the heart, the slider's knob and track and an empty box; and the tick and
-- the window of the shop's list (from the widget atlas).
coin_silver = { Image0 = "shop_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
coin_gold = { Image0 = "shop_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
heart = { Image0 = "shop_atlas", SrcRect0 = {64, 0, 96, 32}, Size = {32, 32} }
thumb = { Image0 = "shop_atlas", SrcRect0 = {100, 4, 124, 28}, Size = {24, 24} }
track = { Image0 = "shop_atlas", SrcRect0 = {0, 36, 128, 44}, Size = {128, 8} }
tick = { Image0 = "ui_gallery_atlas", SrcRect0 = {80, 0, 96, 16}, Size = {16, 16} }
box = { Image0 = "shop_atlas", SrcRect0 = {16, 48, 32, 64}, Size = {16, 16} }
listMask = { Image0 = "ui_gallery_atlas", SrcRect0 = {64, 80, 96, 112}, Size = {560, 300} }
