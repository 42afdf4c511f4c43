-- Package list of the board: its parameters, the chip prototypes, the levels and what the board
-- draws.
name = "default"
filelist = {
    { name = "gamefield_lua", filename = "/board/gamefield.lua" },
    { name = "chip_prototypes_lua", filename = "/board/chip_prototypes.lua" },
    { name = "chips_sprites_png", filename = "/board/chips_sprites.png" },
    { name = "chips_sprites", filename = "/board/chips_sprites.lua" },
    { name = "fuse_scene_xml", filename = "/board/fuse_scene.xml" },
    { name = "flash_scene_xml", filename = "/board/flash_scene.xml" },
    { name = "chip_burst_fx", filename = "/board/effects/chip_burst.xml" },
    { name = "wave_hor_fx", filename = "/board/effects/wave_hor.xml" },
    { name = "wave_ver_fx", filename = "/board/effects/wave_ver.xml" },
    { name = "wave_tl_fx", filename = "/board/effects/wave_tl.xml" },
    { name = "wave_tr_fx", filename = "/board/effects/wave_tr.xml" },
    { name = "level_01_lua", filename = "/board/levels/level_01.lua" },
    { name = "level_02_lua", filename = "/board/levels/level_02.lua" },
    { name = "level_03_lua", filename = "/board/levels/level_03.lua" },
    { name = "level_04_lua", filename = "/board/levels/level_04.lua" },
    { name = "level_05_lua", filename = "/board/levels/level_05.lua" },
    { name = "level_06_lua", filename = "/board/levels/level_06.lua" },
    { name = "level_07_lua", filename = "/board/levels/level_07.lua" },
    -- What the board renderer and the move hint draw.
    { name = "cells_lua", filename = "/board/cells.lua" },
    { name = "cells_sprites", filename = "/board/cells_sprites.lua" },
    { name = "game_field_sprites", filename = "/board/game_field_sprites.lua" },
    { name = "normalmaps_sprites", filename = "/board/normalmaps_sprites.lua" },
    { name = "board_tiles", filename = "/board/board_tiles.png" },
    { name = "board_normalmaps", filename = "/board/board_normalmaps.png" },
    { name = "explosion_orange_tile_fx", filename = "/board/effects/explosion_orange_tile.xml" },
    { name = "hint_fx", filename = "/board/effects/hint.xml" },
}
