-- Course level 8: a wide 13 x 7 field with four colours, 22 moves, no goal but the score.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 4 or x > 16 or y < 6 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 22,
    LevelLimitType = 0,
    stars = { 600, 1200, 2000 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
