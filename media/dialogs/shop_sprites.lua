-- Sprites of the shop, hearts, daily reward and volume bars, cut from "shop_atlas" (cells with a
-- 2-pixel gutter that repeats their edge): the silver and gold coins, the heart, the slider's knob
-- and track and an empty box; and the tick and the window of the shop's list (from the widget
-- atlas).
coin_silver = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
coin_gold = { Image0 = "shop_atlas", SrcRect0 = {42, 2, 74, 34}, Size = {32, 32} }
heart = { Image0 = "shop_atlas", SrcRect0 = {78, 2, 110, 34}, Size = {32, 32} }
thumb = { Image0 = "shop_atlas", SrcRect0 = {118, 10, 142, 34}, Size = {24, 24} }
track = { Image0 = "shop_atlas", SrcRect0 = {2, 46, 130, 54}, Size = {128, 8} }
tick = { Image0 = "ui_gallery_atlas", SrcRect0 = {90, 2, 106, 18}, Size = {16, 16} }
box = { Image0 = "shop_atlas", SrcRect0 = {22, 62, 38, 78}, Size = {16, 16} }
listMask = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {560, 300} }
