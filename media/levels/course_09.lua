-- Course level 9: walls. Two rows of walls and double walls across an 11 x 8 field; each
-- breaks when a group is destroyed next to it. 25 moves.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 5 or x > 15 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        elseif (y == 8 or y == 10) and x % 2 == y % 4 / 2 then
            chips[#chips + 1] = { Type = (x % 4 == 1) and "DWall" or "Wall", PosX = x, PosY = y }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 25,
    LevelLimitType = 0,
    LevelGoals = { 1, 0 },
    stars = { 1000, 2000, 3000 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
