-- Goal icons of the goal dial and the level start window, one per goal kind.
-- Each shows the board's own picture of what it counts: the bricks of a wall, the tile of a
-- reinforced cell, the goal chip to bring down, the riveted plate of a strong wall and the chip
-- to raise.
s_walls_ui_p_psd = { Image0 = "chips_sprites_png", SrcRect0 = {106, 314, 154, 362}, Size = {32, 32} }
s_tiles_ui_p_psd = { Image0 = "board_tiles", SrcRect0 = {50, 2, 93, 45}, Size = {32, 32} }
s_falling_ui_p_psd = { Image0 = "chips_sprites_png", SrcRect0 = {262, 314, 310, 362}, Size = {32, 32} }
s_strong_wall_ui_p_psd = { Image0 = "chips_sprites_png", SrcRect0 = {210, 314, 258, 362}, Size = {32, 32} }
s_chip_up_ui_p_psd = { Image0 = "chips_sprites_png", SrcRect0 = {314, 314, 362, 362}, Size = {32, 32} }
-- Currency marks of the shop rows and offers: silver, gold, stars.
s_Layer_4_panel_valuta_psd = { Image0 = "shop_atlas", SrcRect0 = {138, 2, 162, 26}, Size = {24, 24} }
s_Layer_3_panel_valuta_psd = { Image0 = "shop_atlas", SrcRect0 = {170, 2, 194, 26}, Size = {24, 24} }
s_Layer_5_panel_valuta_psd = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {24, 24} }
