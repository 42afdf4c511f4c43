-- Package list of the board: its parameters, the chip prototypes and the levels.
name = "default"
filelist = {
    { name = "gamefield_lua", filename = "/board/gamefield.lua" },
    { name = "chip_prototypes_lua", filename = "/board/chip_prototypes.lua" },
    { name = "level_01_lua", filename = "/board/levels/level_01.lua" },
    { name = "level_02_lua", filename = "/board/levels/level_02.lua" },
    { name = "level_03_lua", filename = "/board/levels/level_03.lua" },
    { name = "level_04_lua", filename = "/board/levels/level_04.lua" },
    { name = "level_05_lua", filename = "/board/levels/level_05.lua" },
    { name = "level_06_lua", filename = "/board/levels/level_06.lua" },
    { name = "level_07_lua", filename = "/board/levels/level_07.lua" },
}
