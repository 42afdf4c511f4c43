-- Chip sprites over "chips_sprites_png" (48-pixel cells with gutters), written by tools/chip_sprites.
-- Coloured looks exist once per colour suffix (_R, _G, _B, _M, _Y, _O).

s_chip_R = { Image0 = "chips_sprites_png", SrcRect0 = {2, 2, 50, 50} }
s_chip_sel_R = { Image0 = "chips_sprites_png", SrcRect0 = {54, 2, 102, 50},
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = {54, 2, 102, 50} },
    { duration = 0.25, SrcRect0 = {106, 2, 154, 50} },
  } } }
s_chip_shine_R = { Image0 = "chips_sprites_png", SrcRect0 = {158, 2, 206, 50},
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = {158, 2, 206, 50} },
    { duration = 0.12, SrcRect0 = {210, 2, 258, 50} },
    { duration = 0.12, SrcRect0 = {262, 2, 310, 50} },
    { duration = 0.12, SrcRect0 = {314, 2, 362, 50} },
  } } }
s_bomb_R = { Image0 = "chips_sprites_png", SrcRect0 = {366, 2, 414, 50} }
s_wave_hor_R = { Image0 = "chips_sprites_png", SrcRect0 = {418, 2, 466, 50} }
s_wave_ver_R = { Image0 = "chips_sprites_png", SrcRect0 = {470, 2, 518, 50} }
s_cwall_R = { Image0 = "chips_sprites_png", SrcRect0 = {522, 2, 570, 50} }
s_chip_group_R = { Image0 = "chips_sprites_png", SrcRect0 = {574, 2, 622, 50} }
s_wave_dside_R = { Image0 = "chips_sprites_png", SrcRect0 = {626, 2, 674, 50} }
s_cross_R = { Image0 = "chips_sprites_png", SrcRect0 = {678, 2, 726, 50} }
s_super_cross_R = { Image0 = "chips_sprites_png", SrcRect0 = {730, 2, 778, 50} }
s_super_wave_dside_R = { Image0 = "chips_sprites_png", SrcRect0 = {782, 2, 830, 50} }
s_super_bomb_R = { Image0 = "chips_sprites_png", SrcRect0 = {834, 2, 882, 50} }
s_star_R = { Image0 = "chips_sprites_png", SrcRect0 = {886, 2, 934, 50} }
s_super_star_R = { Image0 = "chips_sprites_png", SrcRect0 = {938, 2, 986, 50} }

s_chip_G = { Image0 = "chips_sprites_png", SrcRect0 = {2, 54, 50, 102} }
s_chip_sel_G = { Image0 = "chips_sprites_png", SrcRect0 = {54, 54, 102, 102},
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = {54, 54, 102, 102} },
    { duration = 0.25, SrcRect0 = {106, 54, 154, 102} },
  } } }
s_chip_shine_G = { Image0 = "chips_sprites_png", SrcRect0 = {158, 54, 206, 102},
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = {158, 54, 206, 102} },
    { duration = 0.12, SrcRect0 = {210, 54, 258, 102} },
    { duration = 0.12, SrcRect0 = {262, 54, 310, 102} },
    { duration = 0.12, SrcRect0 = {314, 54, 362, 102} },
  } } }
s_bomb_G = { Image0 = "chips_sprites_png", SrcRect0 = {366, 54, 414, 102} }
s_wave_hor_G = { Image0 = "chips_sprites_png", SrcRect0 = {418, 54, 466, 102} }
s_wave_ver_G = { Image0 = "chips_sprites_png", SrcRect0 = {470, 54, 518, 102} }
s_cwall_G = { Image0 = "chips_sprites_png", SrcRect0 = {522, 54, 570, 102} }
s_chip_group_G = { Image0 = "chips_sprites_png", SrcRect0 = {574, 54, 622, 102} }
s_wave_dside_G = { Image0 = "chips_sprites_png", SrcRect0 = {626, 54, 674, 102} }
s_cross_G = { Image0 = "chips_sprites_png", SrcRect0 = {678, 54, 726, 102} }
s_super_cross_G = { Image0 = "chips_sprites_png", SrcRect0 = {730, 54, 778, 102} }
s_super_wave_dside_G = { Image0 = "chips_sprites_png", SrcRect0 = {782, 54, 830, 102} }
s_super_bomb_G = { Image0 = "chips_sprites_png", SrcRect0 = {834, 54, 882, 102} }
s_star_G = { Image0 = "chips_sprites_png", SrcRect0 = {886, 54, 934, 102} }
s_super_star_G = { Image0 = "chips_sprites_png", SrcRect0 = {938, 54, 986, 102} }

s_chip_B = { Image0 = "chips_sprites_png", SrcRect0 = {2, 106, 50, 154} }
s_chip_sel_B = { Image0 = "chips_sprites_png", SrcRect0 = {54, 106, 102, 154},
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = {54, 106, 102, 154} },
    { duration = 0.25, SrcRect0 = {106, 106, 154, 154} },
  } } }
s_chip_shine_B = { Image0 = "chips_sprites_png", SrcRect0 = {158, 106, 206, 154},
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = {158, 106, 206, 154} },
    { duration = 0.12, SrcRect0 = {210, 106, 258, 154} },
    { duration = 0.12, SrcRect0 = {262, 106, 310, 154} },
    { duration = 0.12, SrcRect0 = {314, 106, 362, 154} },
  } } }
s_bomb_B = { Image0 = "chips_sprites_png", SrcRect0 = {366, 106, 414, 154} }
s_wave_hor_B = { Image0 = "chips_sprites_png", SrcRect0 = {418, 106, 466, 154} }
s_wave_ver_B = { Image0 = "chips_sprites_png", SrcRect0 = {470, 106, 518, 154} }
s_cwall_B = { Image0 = "chips_sprites_png", SrcRect0 = {522, 106, 570, 154} }
s_chip_group_B = { Image0 = "chips_sprites_png", SrcRect0 = {574, 106, 622, 154} }
s_wave_dside_B = { Image0 = "chips_sprites_png", SrcRect0 = {626, 106, 674, 154} }
s_cross_B = { Image0 = "chips_sprites_png", SrcRect0 = {678, 106, 726, 154} }
s_super_cross_B = { Image0 = "chips_sprites_png", SrcRect0 = {730, 106, 778, 154} }
s_super_wave_dside_B = { Image0 = "chips_sprites_png", SrcRect0 = {782, 106, 830, 154} }
s_super_bomb_B = { Image0 = "chips_sprites_png", SrcRect0 = {834, 106, 882, 154} }
s_star_B = { Image0 = "chips_sprites_png", SrcRect0 = {886, 106, 934, 154} }
s_super_star_B = { Image0 = "chips_sprites_png", SrcRect0 = {938, 106, 986, 154} }

s_chip_M = { Image0 = "chips_sprites_png", SrcRect0 = {2, 158, 50, 206} }
s_chip_sel_M = { Image0 = "chips_sprites_png", SrcRect0 = {54, 158, 102, 206},
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = {54, 158, 102, 206} },
    { duration = 0.25, SrcRect0 = {106, 158, 154, 206} },
  } } }
s_chip_shine_M = { Image0 = "chips_sprites_png", SrcRect0 = {158, 158, 206, 206},
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = {158, 158, 206, 206} },
    { duration = 0.12, SrcRect0 = {210, 158, 258, 206} },
    { duration = 0.12, SrcRect0 = {262, 158, 310, 206} },
    { duration = 0.12, SrcRect0 = {314, 158, 362, 206} },
  } } }
s_bomb_M = { Image0 = "chips_sprites_png", SrcRect0 = {366, 158, 414, 206} }
s_wave_hor_M = { Image0 = "chips_sprites_png", SrcRect0 = {418, 158, 466, 206} }
s_wave_ver_M = { Image0 = "chips_sprites_png", SrcRect0 = {470, 158, 518, 206} }
s_cwall_M = { Image0 = "chips_sprites_png", SrcRect0 = {522, 158, 570, 206} }
s_chip_group_M = { Image0 = "chips_sprites_png", SrcRect0 = {574, 158, 622, 206} }
s_wave_dside_M = { Image0 = "chips_sprites_png", SrcRect0 = {626, 158, 674, 206} }
s_cross_M = { Image0 = "chips_sprites_png", SrcRect0 = {678, 158, 726, 206} }
s_super_cross_M = { Image0 = "chips_sprites_png", SrcRect0 = {730, 158, 778, 206} }
s_super_wave_dside_M = { Image0 = "chips_sprites_png", SrcRect0 = {782, 158, 830, 206} }
s_super_bomb_M = { Image0 = "chips_sprites_png", SrcRect0 = {834, 158, 882, 206} }
s_star_M = { Image0 = "chips_sprites_png", SrcRect0 = {886, 158, 934, 206} }
s_super_star_M = { Image0 = "chips_sprites_png", SrcRect0 = {938, 158, 986, 206} }

s_chip_Y = { Image0 = "chips_sprites_png", SrcRect0 = {2, 210, 50, 258} }
s_chip_sel_Y = { Image0 = "chips_sprites_png", SrcRect0 = {54, 210, 102, 258},
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = {54, 210, 102, 258} },
    { duration = 0.25, SrcRect0 = {106, 210, 154, 258} },
  } } }
s_chip_shine_Y = { Image0 = "chips_sprites_png", SrcRect0 = {158, 210, 206, 258},
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = {158, 210, 206, 258} },
    { duration = 0.12, SrcRect0 = {210, 210, 258, 258} },
    { duration = 0.12, SrcRect0 = {262, 210, 310, 258} },
    { duration = 0.12, SrcRect0 = {314, 210, 362, 258} },
  } } }
s_bomb_Y = { Image0 = "chips_sprites_png", SrcRect0 = {366, 210, 414, 258} }
s_wave_hor_Y = { Image0 = "chips_sprites_png", SrcRect0 = {418, 210, 466, 258} }
s_wave_ver_Y = { Image0 = "chips_sprites_png", SrcRect0 = {470, 210, 518, 258} }
s_cwall_Y = { Image0 = "chips_sprites_png", SrcRect0 = {522, 210, 570, 258} }
s_chip_group_Y = { Image0 = "chips_sprites_png", SrcRect0 = {574, 210, 622, 258} }
s_wave_dside_Y = { Image0 = "chips_sprites_png", SrcRect0 = {626, 210, 674, 258} }
s_cross_Y = { Image0 = "chips_sprites_png", SrcRect0 = {678, 210, 726, 258} }
s_super_cross_Y = { Image0 = "chips_sprites_png", SrcRect0 = {730, 210, 778, 258} }
s_super_wave_dside_Y = { Image0 = "chips_sprites_png", SrcRect0 = {782, 210, 830, 258} }
s_super_bomb_Y = { Image0 = "chips_sprites_png", SrcRect0 = {834, 210, 882, 258} }
s_star_Y = { Image0 = "chips_sprites_png", SrcRect0 = {886, 210, 934, 258} }
s_super_star_Y = { Image0 = "chips_sprites_png", SrcRect0 = {938, 210, 986, 258} }

s_chip_O = { Image0 = "chips_sprites_png", SrcRect0 = {2, 262, 50, 310} }
s_chip_sel_O = { Image0 = "chips_sprites_png", SrcRect0 = {54, 262, 102, 310},
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = {54, 262, 102, 310} },
    { duration = 0.25, SrcRect0 = {106, 262, 154, 310} },
  } } }
s_chip_shine_O = { Image0 = "chips_sprites_png", SrcRect0 = {158, 262, 206, 310},
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = {158, 262, 206, 310} },
    { duration = 0.12, SrcRect0 = {210, 262, 258, 310} },
    { duration = 0.12, SrcRect0 = {262, 262, 310, 310} },
    { duration = 0.12, SrcRect0 = {314, 262, 362, 310} },
  } } }
s_bomb_O = { Image0 = "chips_sprites_png", SrcRect0 = {366, 262, 414, 310} }
s_wave_hor_O = { Image0 = "chips_sprites_png", SrcRect0 = {418, 262, 466, 310} }
s_wave_ver_O = { Image0 = "chips_sprites_png", SrcRect0 = {470, 262, 518, 310} }
s_cwall_O = { Image0 = "chips_sprites_png", SrcRect0 = {522, 262, 570, 310} }
s_chip_group_O = { Image0 = "chips_sprites_png", SrcRect0 = {574, 262, 622, 310} }
s_wave_dside_O = { Image0 = "chips_sprites_png", SrcRect0 = {626, 262, 674, 310} }
s_cross_O = { Image0 = "chips_sprites_png", SrcRect0 = {678, 262, 726, 310} }
s_super_cross_O = { Image0 = "chips_sprites_png", SrcRect0 = {730, 262, 778, 310} }
s_super_wave_dside_O = { Image0 = "chips_sprites_png", SrcRect0 = {782, 262, 830, 310} }
s_super_bomb_O = { Image0 = "chips_sprites_png", SrcRect0 = {834, 262, 882, 310} }
s_star_O = { Image0 = "chips_sprites_png", SrcRect0 = {886, 262, 934, 310} }
s_super_star_O = { Image0 = "chips_sprites_png", SrcRect0 = {938, 262, 986, 310} }

s_chain = { Image0 = "chips_sprites_png", SrcRect0 = {2, 314, 50, 362} }
s_dchain = { Image0 = "chips_sprites_png", SrcRect0 = {54, 314, 102, 362} }
s_wall = { Image0 = "chips_sprites_png", SrcRect0 = {106, 314, 154, 362} }
s_dwall = { Image0 = "chips_sprites_png", SrcRect0 = {158, 314, 206, 362} }
s_strong_wall = { Image0 = "chips_sprites_png", SrcRect0 = {210, 314, 258, 362} }
s_goal = { Image0 = "chips_sprites_png", SrcRect0 = {262, 314, 310, 362} }
s_chip_up = { Image0 = "chips_sprites_png", SrcRect0 = {314, 314, 362, 362} }
s_cross = { Image0 = "chips_sprites_png", SrcRect0 = {366, 314, 414, 362} }
s_star = { Image0 = "chips_sprites_png", SrcRect0 = {418, 314, 466, 362} }
s_super_star = { Image0 = "chips_sprites_png", SrcRect0 = {470, 314, 518, 362} }
s_storm = { Image0 = "chips_sprites_png", SrcRect0 = {522, 314, 570, 362} }
s_super_bomb = { Image0 = "chips_sprites_png", SrcRect0 = {574, 314, 622, 362} }
s_ice1 = { Image0 = "chips_sprites_png", SrcRect0 = {2, 366, 50, 414} }
s_ice2 = { Image0 = "chips_sprites_png", SrcRect0 = {54, 366, 102, 414} }
s_ice3 = { Image0 = "chips_sprites_png", SrcRect0 = {106, 366, 154, 414} }
s_ice = { Image0 = "chips_sprites_png", SrcRect0 = {158, 366, 206, 414} }
s_rock = { Image0 = "chips_sprites_png", SrcRect0 = {210, 366, 258, 414} }
s_generator = { Image0 = "chips_sprites_png", SrcRect0 = {262, 366, 310, 414} }
s_stuff = { Image0 = "chips_sprites_png", SrcRect0 = {314, 366, 362, 414} }
s_any_bonus = { Image0 = "chips_sprites_png", SrcRect0 = {366, 366, 414, 414} }
s_cell_blue = { Image0 = "chips_sprites_png", SrcRect0 = {418, 366, 466, 414} }
s_cell_orange = { Image0 = "chips_sprites_png", SrcRect0 = {470, 366, 518, 414} }
s_wave_dside = { Image0 = "chips_sprites_png", SrcRect0 = {522, 366, 570, 414} }
s_super_wave_hor = { Image0 = "chips_sprites_png", SrcRect0 = {574, 366, 622, 414} }
s_spark_small = { Image0 = "chips_sprites_png", SrcRect0 = {2, 418, 50, 466} }
s_spark = { Image0 = "chips_sprites_png", SrcRect0 = {54, 418, 102, 466} }
s_spark_big = { Image0 = "chips_sprites_png", SrcRect0 = {106, 418, 154, 466} }
s_flash = { Image0 = "chips_sprites_png", SrcRect0 = {158, 418, 206, 466} }
s_super_wave_ver = { Image0 = "chips_sprites_png", SrcRect0 = {210, 418, 258, 466} }
s_super_wave_dside = { Image0 = "chips_sprites_png", SrcRect0 = {262, 418, 310, 466} }
s_super_cross = { Image0 = "chips_sprites_png", SrcRect0 = {314, 418, 362, 466} }
s_chain_bomb = { Image0 = "chips_sprites_png", SrcRect0 = {366, 418, 414, 466} }
s_counter_badge = { Image0 = "chips_sprites_png", SrcRect0 = {418, 418, 466, 466} }
