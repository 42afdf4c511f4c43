-- Bonuses: bombs, waves, a storm, frozen chips, rocks and reinforced cells on a 9 x 8 board.
local cells, chips = {}, {}
local special = {
    ["7,6"] = "Bomb_R", ["13,6"] = "WaveHor_G", ["10,7"] = "Storm", ["8,8"] = "Cross",
    ["12,8"] = "SuperBomb", ["6,9"] = "WaveVer_B", ["14,9"] = "Star", ["9,10"] = "Frozen_R",
    ["11,10"] = "Frozen_G", ["10,11"] = "Rock", ["7,12"] = "SuperWaveHor", ["13,12"] = "SuperWaveVer",
    ["8,13"] = "WaveDSide", ["12,13"] = "SuperStar", ["10,13"] = "Ice", ["6,13"] = "SuperCross",
    ["14,13"] = "SuperWaveDSide", ["10,6"] = "FallingLevelGoal", ["11,6"] = "ChipUp", ["9,6"] = "AnyBonus",
    ["6,11"] = "DChained_Y", ["14,11"] = "Chained_Y",
}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 6 or y > 13 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            if (x + y) % 5 == 0 then
                cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 2 + (x % 2) }
            end
            chips[#chips + 1] = { Type = special[x .. "," .. y] or "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimitType = "moves",
    LevelLimit = 30,
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
