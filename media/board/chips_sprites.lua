-- Chip sprites over "chips_sprites_png" (576 x 432, 48-pixel cells), written by tools/chip_sprites.
-- Coloured looks exist once per colour suffix (_R, _G, _B, _M, _Y, _O).

s_chip_R = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 0, 48, 48 } }
s_chip_sel_R = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 0, 96, 48 },
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = { 48, 0, 96, 48 } },
    { duration = 0.25, SrcRect0 = { 96, 0, 144, 48 } },
  } } }
s_chip_shine_R = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 0, 192, 48 },
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = { 144, 0, 192, 48 } },
    { duration = 0.12, SrcRect0 = { 192, 0, 240, 48 } },
    { duration = 0.12, SrcRect0 = { 240, 0, 288, 48 } },
    { duration = 0.12, SrcRect0 = { 288, 0, 336, 48 } },
  } } }
s_bomb_R = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 0, 384, 48 } }
s_wave_hor_R = { Image0 = "chips_sprites_png", SrcRect0 = { 384, 0, 432, 48 } }
s_wave_ver_R = { Image0 = "chips_sprites_png", SrcRect0 = { 432, 0, 480, 48 } }
s_cwall_R = { Image0 = "chips_sprites_png", SrcRect0 = { 480, 0, 528, 48 } }
s_chip_group_R = { Image0 = "chips_sprites_png", SrcRect0 = { 528, 0, 576, 48 } }

s_chip_G = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 48, 48, 96 } }
s_chip_sel_G = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 48, 96, 96 },
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = { 48, 48, 96, 96 } },
    { duration = 0.25, SrcRect0 = { 96, 48, 144, 96 } },
  } } }
s_chip_shine_G = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 48, 192, 96 },
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = { 144, 48, 192, 96 } },
    { duration = 0.12, SrcRect0 = { 192, 48, 240, 96 } },
    { duration = 0.12, SrcRect0 = { 240, 48, 288, 96 } },
    { duration = 0.12, SrcRect0 = { 288, 48, 336, 96 } },
  } } }
s_bomb_G = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 48, 384, 96 } }
s_wave_hor_G = { Image0 = "chips_sprites_png", SrcRect0 = { 384, 48, 432, 96 } }
s_wave_ver_G = { Image0 = "chips_sprites_png", SrcRect0 = { 432, 48, 480, 96 } }
s_cwall_G = { Image0 = "chips_sprites_png", SrcRect0 = { 480, 48, 528, 96 } }
s_chip_group_G = { Image0 = "chips_sprites_png", SrcRect0 = { 528, 48, 576, 96 } }

s_chip_B = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 96, 48, 144 } }
s_chip_sel_B = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 96, 96, 144 },
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = { 48, 96, 96, 144 } },
    { duration = 0.25, SrcRect0 = { 96, 96, 144, 144 } },
  } } }
s_chip_shine_B = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 96, 192, 144 },
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = { 144, 96, 192, 144 } },
    { duration = 0.12, SrcRect0 = { 192, 96, 240, 144 } },
    { duration = 0.12, SrcRect0 = { 240, 96, 288, 144 } },
    { duration = 0.12, SrcRect0 = { 288, 96, 336, 144 } },
  } } }
s_bomb_B = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 96, 384, 144 } }
s_wave_hor_B = { Image0 = "chips_sprites_png", SrcRect0 = { 384, 96, 432, 144 } }
s_wave_ver_B = { Image0 = "chips_sprites_png", SrcRect0 = { 432, 96, 480, 144 } }
s_cwall_B = { Image0 = "chips_sprites_png", SrcRect0 = { 480, 96, 528, 144 } }
s_chip_group_B = { Image0 = "chips_sprites_png", SrcRect0 = { 528, 96, 576, 144 } }

s_chip_M = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 144, 48, 192 } }
s_chip_sel_M = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 144, 96, 192 },
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = { 48, 144, 96, 192 } },
    { duration = 0.25, SrcRect0 = { 96, 144, 144, 192 } },
  } } }
s_chip_shine_M = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 144, 192, 192 },
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = { 144, 144, 192, 192 } },
    { duration = 0.12, SrcRect0 = { 192, 144, 240, 192 } },
    { duration = 0.12, SrcRect0 = { 240, 144, 288, 192 } },
    { duration = 0.12, SrcRect0 = { 288, 144, 336, 192 } },
  } } }
s_bomb_M = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 144, 384, 192 } }
s_wave_hor_M = { Image0 = "chips_sprites_png", SrcRect0 = { 384, 144, 432, 192 } }
s_wave_ver_M = { Image0 = "chips_sprites_png", SrcRect0 = { 432, 144, 480, 192 } }
s_cwall_M = { Image0 = "chips_sprites_png", SrcRect0 = { 480, 144, 528, 192 } }
s_chip_group_M = { Image0 = "chips_sprites_png", SrcRect0 = { 528, 144, 576, 192 } }

s_chip_Y = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 192, 48, 240 } }
s_chip_sel_Y = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 192, 96, 240 },
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = { 48, 192, 96, 240 } },
    { duration = 0.25, SrcRect0 = { 96, 192, 144, 240 } },
  } } }
s_chip_shine_Y = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 192, 192, 240 },
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = { 144, 192, 192, 240 } },
    { duration = 0.12, SrcRect0 = { 192, 192, 240, 240 } },
    { duration = 0.12, SrcRect0 = { 240, 192, 288, 240 } },
    { duration = 0.12, SrcRect0 = { 288, 192, 336, 240 } },
  } } }
s_bomb_Y = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 192, 384, 240 } }
s_wave_hor_Y = { Image0 = "chips_sprites_png", SrcRect0 = { 384, 192, 432, 240 } }
s_wave_ver_Y = { Image0 = "chips_sprites_png", SrcRect0 = { 432, 192, 480, 240 } }
s_cwall_Y = { Image0 = "chips_sprites_png", SrcRect0 = { 480, 192, 528, 240 } }
s_chip_group_Y = { Image0 = "chips_sprites_png", SrcRect0 = { 528, 192, 576, 240 } }

s_chip_O = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 240, 48, 288 } }
s_chip_sel_O = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 240, 96, 288 },
  Animation = { loop = 1, Frames = {
    { duration = 0.25, SrcRect0 = { 48, 240, 96, 288 } },
    { duration = 0.25, SrcRect0 = { 96, 240, 144, 288 } },
  } } }
s_chip_shine_O = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 240, 192, 288 },
  Animation = { loop = 1, Frames = {
    { duration = 0.12, SrcRect0 = { 144, 240, 192, 288 } },
    { duration = 0.12, SrcRect0 = { 192, 240, 240, 288 } },
    { duration = 0.12, SrcRect0 = { 240, 240, 288, 288 } },
    { duration = 0.12, SrcRect0 = { 288, 240, 336, 288 } },
  } } }
s_bomb_O = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 240, 384, 288 } }
s_wave_hor_O = { Image0 = "chips_sprites_png", SrcRect0 = { 384, 240, 432, 288 } }
s_wave_ver_O = { Image0 = "chips_sprites_png", SrcRect0 = { 432, 240, 480, 288 } }
s_cwall_O = { Image0 = "chips_sprites_png", SrcRect0 = { 480, 240, 528, 288 } }
s_chip_group_O = { Image0 = "chips_sprites_png", SrcRect0 = { 528, 240, 576, 288 } }

s_chain = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 288, 48, 336 } }
s_dchain = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 288, 96, 336 } }
s_wall = { Image0 = "chips_sprites_png", SrcRect0 = { 96, 288, 144, 336 } }
s_dwall = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 288, 192, 336 } }
s_strong_wall = { Image0 = "chips_sprites_png", SrcRect0 = { 192, 288, 240, 336 } }
s_goal = { Image0 = "chips_sprites_png", SrcRect0 = { 240, 288, 288, 336 } }
s_chip_up = { Image0 = "chips_sprites_png", SrcRect0 = { 288, 288, 336, 336 } }
s_cross = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 288, 384, 336 } }
s_star = { Image0 = "chips_sprites_png", SrcRect0 = { 384, 288, 432, 336 } }
s_super_star = { Image0 = "chips_sprites_png", SrcRect0 = { 432, 288, 480, 336 } }
s_storm = { Image0 = "chips_sprites_png", SrcRect0 = { 480, 288, 528, 336 } }
s_super_bomb = { Image0 = "chips_sprites_png", SrcRect0 = { 528, 288, 576, 336 } }
s_ice1 = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 336, 48, 384 } }
s_ice2 = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 336, 96, 384 } }
s_ice3 = { Image0 = "chips_sprites_png", SrcRect0 = { 96, 336, 144, 384 } }
s_ice = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 336, 192, 384 } }
s_rock = { Image0 = "chips_sprites_png", SrcRect0 = { 192, 336, 240, 384 } }
s_generator = { Image0 = "chips_sprites_png", SrcRect0 = { 240, 336, 288, 384 } }
s_stuff = { Image0 = "chips_sprites_png", SrcRect0 = { 288, 336, 336, 384 } }
s_any_bonus = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 336, 384, 384 } }
s_cell_blue = { Image0 = "chips_sprites_png", SrcRect0 = { 384, 336, 432, 384 } }
s_cell_orange = { Image0 = "chips_sprites_png", SrcRect0 = { 432, 336, 480, 384 } }
s_wave_dside = { Image0 = "chips_sprites_png", SrcRect0 = { 480, 336, 528, 384 } }
s_super_wave_hor = { Image0 = "chips_sprites_png", SrcRect0 = { 528, 336, 576, 384 } }
s_spark_small = { Image0 = "chips_sprites_png", SrcRect0 = { 0, 384, 48, 432 } }
s_spark = { Image0 = "chips_sprites_png", SrcRect0 = { 48, 384, 96, 432 } }
s_spark_big = { Image0 = "chips_sprites_png", SrcRect0 = { 96, 384, 144, 432 } }
s_flash = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 384, 192, 432 } }
s_super_wave_ver = { Image0 = "chips_sprites_png", SrcRect0 = { 192, 384, 240, 432 } }
s_super_wave_dside = { Image0 = "chips_sprites_png", SrcRect0 = { 240, 384, 288, 432 } }
s_super_cross = { Image0 = "chips_sprites_png", SrcRect0 = { 288, 384, 336, 432 } }
s_chain_bomb = { Image0 = "chips_sprites_png", SrcRect0 = { 336, 384, 384, 432 } }
