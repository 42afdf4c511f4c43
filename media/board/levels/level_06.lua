-- Deadlock: a small board laid out so that no two chips of a colour touch; there is no move.
local cells, chips = {}, {}
local colours = { "Simple_R", "Simple_G", "Simple_B" }
for y = 1, 15 do
    for x = 0, 20 do
        if x < 8 or x > 12 or y < 9 or y > 13 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            chips[#chips + 1] = { Type = colours[(x + y) % 3 + 1], PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimitType = "moves",
    LevelLimit = 10,
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B" },
    Chips = chips,
}
