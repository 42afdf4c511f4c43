-- Sprites of the level map and of the windows opened from it. The shop rows: silver, gold and
-- star packs by their place on the page (1..6), cut from "shop_atlas" and "helpers_atlas".
s_silver_valuta_sale_1 = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
s_silver_valuta_sale_2 = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
s_silver_valuta_sale_3 = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
s_silver_valuta_sale_4 = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
s_silver_valuta_sale_5 = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
s_silver_valuta_sale_6 = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
s_gold_valuta_sale_1 = { Image0 = "shop_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_gold_valuta_sale_2 = { Image0 = "shop_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_gold_valuta_sale_3 = { Image0 = "shop_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_gold_valuta_sale_4 = { Image0 = "shop_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_gold_valuta_sale_5 = { Image0 = "shop_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_gold_valuta_sale_6 = { Image0 = "shop_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_star_valuta_sale_1 = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {32, 32} }
s_star_valuta_sale_2 = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {32, 32} }
s_star_valuta_sale_3 = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {32, 32} }
s_star_valuta_sale_4 = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {32, 32} }
s_star_valuta_sale_5 = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {32, 32} }
s_star_valuta_sale_6 = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {32, 32} }
-- The gifts of the request and ask-friends windows: a life and moves.
s_present_heart_window_pochta_psd = { Image0 = "social_atlas", SrcRect0 = {2, 2, 66, 66}, Size = {48, 48} }
s_present_steps_window_pochta_psd = { Image0 = "social_atlas", SrcRect0 = {70, 2, 134, 66}, Size = {48, 48} }

-- The main menu and the level map, cut from "map_atlas_img" (drawn by tools/map_art); the mail
-- button's letters.
meadow = { Image0 = "map_atlas_img", SrcRect0 = {2, 2, 258, 258}, Size = {256, 256} }
level_button = { Image0 = "map_atlas_img", SrcRect0 = {262, 2, 326, 66}, Size = {64, 64} }
level_closed = { Image0 = "map_atlas_img", SrcRect0 = {330, 2, 394, 66}, Size = {64, 64} }
star = { Image0 = "map_atlas_img", SrcRect0 = {398, 2, 430, 34}, Size = {32, 32} }
star_empty = { Image0 = "map_atlas_img", SrcRect0 = {434, 2, 466, 34}, Size = {32, 32} }
coin = { Image0 = "map_atlas_img", SrcRect0 = {470, 2, 502, 34}, Size = {32, 32} }
pin = { Image0 = "map_atlas_img", SrcRect0 = {262, 70, 310, 134}, Size = {48, 64} }
arrow = { Image0 = "map_atlas_img", SrcRect0 = {330, 70, 394, 134}, Size = {64, 64} }
tree = { Image0 = "map_atlas_img", SrcRect0 = {398, 70, 462, 166}, Size = {64, 96} }
gate = { Image0 = "map_atlas_img", SrcRect0 = {262, 138, 390, 234}, Size = {128, 96} }
water = { Image0 = "map_atlas_img", SrcRect0 = {2, 274, 258, 338}, Size = {256, 64} }
path = { Image0 = "map_atlas_img", SrcRect0 = {2, 342, 258, 406}, Size = {256, 64} }
plate = { Image0 = "map_atlas_img", SrcRect0 = {262, 274, 518, 402}, Size = {256, 128}, Slice = {22, 22, 22, 22} }
stone = { Image0 = "map_atlas_img", SrcRect0 = {2, 358, 34, 390}, Size = {32, 32} }
mail = { Image0 = "map_atlas_img", SrcRect0 = {470, 70, 518, 118}, Size = {48, 48} }
bridge = { Image0 = "map_atlas_img", SrcRect0 = {398, 174, 494, 214}, Size = {96, 40} }
