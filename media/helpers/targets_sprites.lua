-- Goal icons of the goal dial, one per goal kind, cut from "helpers_atlas".
s_walls_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {74, 2, 106, 34}, Size = {32, 32} }
s_tiles_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {110, 2, 142, 34}, Size = {32, 32} }
-- The falling goal shows the goal chip itself, so that the goal reads as the chips to bring down.
s_falling_ui_p_psd = { Image0 = "chips_sprites_png", SrcRect0 = {262, 314, 310, 362}, Size = {32, 32} }
s_strong_wall_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {182, 2, 214, 34}, Size = {32, 32} }
s_chip_up_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {218, 2, 250, 34}, Size = {32, 32} }
-- Currency marks of the shop rows and offers: silver, gold, stars.
s_Layer_4_panel_valuta_psd = { Image0 = "shop_atlas", SrcRect0 = {138, 2, 162, 26}, Size = {24, 24} }
s_Layer_3_panel_valuta_psd = { Image0 = "shop_atlas", SrcRect0 = {170, 2, 194, 26}, Size = {24, 24} }
s_Layer_5_panel_valuta_psd = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {24, 24} }
