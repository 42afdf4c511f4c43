-- Sprites of the shop, hearts, daily reward and volume bars, cut from "shop_atlas" (drawn by
-- tools/shop_art, cells with a 2-pixel gutter that repeats their edge): the silver and gold coins,
-- the heart, the slider's knob and track and an empty box; and the tick and the window of the
-- shop's list (from the widget atlas).
coin_silver = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
coin_gold = { Image0 = "shop_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
heart = { Image0 = "shop_atlas", SrcRect0 = {74, 2, 106, 34}, Size = {32, 32} }
thumb = { Image0 = "shop_atlas", SrcRect0 = {110, 2, 134, 26}, Size = {24, 24} }
track = { Image0 = "shop_atlas", SrcRect0 = {2, 38, 130, 46}, Size = {128, 8} }
tick = { Image0 = "ui_gallery_atlas", SrcRect0 = {90, 2, 106, 18}, Size = {16, 16} }
box = { Image0 = "shop_atlas", SrcRect0 = {150, 38, 166, 54}, Size = {16, 16} }
listMask = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {560, 300} }
