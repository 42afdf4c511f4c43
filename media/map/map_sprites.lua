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
