-- Walls: a row of walls across the board; chips fall past them into the cells below.
local cells, chips = {}, {}
local walls = {
    [5] = "Wall", [6] = "DWall", [7] = "CWall_R", [8] = "StrongWall", [9] = "Wall",
    [10] = "CWall_B", [11] = "DWall", [12] = "Wall", [13] = "CWall_G", [14] = "StrongWall", [15] = "Wall",
}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 5 or x > 15 or y < 4 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        elseif y == 9 and walls[x] then
            chips[#chips + 1] = { Type = walls[x], PosX = x, PosY = y }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimitType = "moves",
    LevelLimit = 30,
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B" },
    Chips = chips,
}
