-- Goal icons of the goal dial, one per goal kind, cut from "helpers_atlas".
s_walls_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {64, 0, 96, 32}, Size = {32, 32} }
s_tiles_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {96, 0, 128, 32}, Size = {32, 32} }
s_falling_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {128, 0, 160, 32}, Size = {32, 32} }
s_strong_wall_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {160, 0, 192, 32}, Size = {32, 32} }
s_chip_up_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {192, 0, 224, 32}, Size = {32, 32} }
-- Currency marks of the shop rows and offers: silver, gold, stars.
s_Layer_4_panel_valuta_psd = { Image0 = "shop_atlas", SrcRect0 = {4, 4, 28, 28}, Size = {24, 24} }
s_Layer_3_panel_valuta_psd = { Image0 = "shop_atlas", SrcRect0 = {36, 4, 60, 28}, Size = {24, 24} }
s_Layer_5_panel_valuta_psd = { Image0 = "helpers_atlas", SrcRect0 = {224, 0, 256, 32}, Size = {24, 24} }
