-- Open field: a 9 x 9 square in the middle of the board, filled with four colours.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 4 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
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
