-- Sprites of the level map and of the windows opened from it. The shop rows: silver, gold and
-- star packs by their place on the page (1..6), cut from "shop_atlas" and "helpers_atlas".
s_silver_valuta_sale_1 = { Image0 = "shop_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
s_silver_valuta_sale_2 = { Image0 = "shop_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
s_silver_valuta_sale_3 = { Image0 = "shop_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
s_silver_valuta_sale_4 = { Image0 = "shop_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
s_silver_valuta_sale_5 = { Image0 = "shop_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
s_silver_valuta_sale_6 = { Image0 = "shop_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
s_gold_valuta_sale_1 = { Image0 = "shop_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_gold_valuta_sale_2 = { Image0 = "shop_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_gold_valuta_sale_3 = { Image0 = "shop_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_gold_valuta_sale_4 = { Image0 = "shop_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_gold_valuta_sale_5 = { Image0 = "shop_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_gold_valuta_sale_6 = { Image0 = "shop_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_star_valuta_sale_1 = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {32, 32} }
s_star_valuta_sale_2 = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {32, 32} }
s_star_valuta_sale_3 = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {32, 32} }
s_star_valuta_sale_4 = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {32, 32} }
s_star_valuta_sale_5 = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {32, 32} }
s_star_valuta_sale_6 = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {32, 32} }
-- The gifts of the request and ask-friends windows: a life and moves.
s_present_heart_window_pochta_psd = { Image0 = "social_atlas", SrcRect0 = {0, 0, 64, 64}, Size = {48, 48} }
s_present_steps_window_pochta_psd = { Image0 = "social_atlas", SrcRect0 = {64, 0, 128, 64}, Size = {48, 48} }

-- The main menu and the level map, cut from "map_atlas_img" (drawn by tools/map_art).
meadow = { Image0 = "map_atlas_img", SrcRect0 = {0, 0, 256, 256}, Size = {256, 256} }
level_button = { Image0 = "map_atlas_img", SrcRect0 = {256, 0, 320, 64}, Size = {64, 64} }
level_closed = { Image0 = "map_atlas_img", SrcRect0 = {320, 0, 384, 64}, Size = {64, 64} }
star = { Image0 = "map_atlas_img", SrcRect0 = {384, 0, 416, 32}, Size = {32, 32} }
star_empty = { Image0 = "map_atlas_img", SrcRect0 = {416, 0, 448, 32}, Size = {32, 32} }
coin = { Image0 = "map_atlas_img", SrcRect0 = {448, 0, 480, 32}, Size = {32, 32} }
pin = { Image0 = "map_atlas_img", SrcRect0 = {256, 64, 304, 128}, Size = {48, 64} }
arrow = { Image0 = "map_atlas_img", SrcRect0 = {320, 64, 384, 128}, Size = {64, 64} }
tree = { Image0 = "map_atlas_img", SrcRect0 = {384, 64, 448, 160}, Size = {64, 96} }
gate = { Image0 = "map_atlas_img", SrcRect0 = {256, 128, 384, 224}, Size = {128, 96} }
water = { Image0 = "map_atlas_img", SrcRect0 = {0, 256, 256, 320}, Size = {256, 64} }
path = { Image0 = "map_atlas_img", SrcRect0 = {0, 320, 256, 384}, Size = {256, 64} }
plate = { Image0 = "map_atlas_img", SrcRect0 = {256, 256, 512, 384}, Size = {256, 128} }
stone = { Image0 = "map_atlas_img", SrcRect0 = {0, 336, 32, 368}, Size = {32, 32} }
