-- Comet booster: walls stand in two columns of a 9 x 8 field and the goal is the walls. The comet
-- (on the booster panel) always sends one of its three meteors down a column that holds a wall.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        elseif (x == 7 or x == 12) and y >= 8 and y <= 11 then
            chips[#chips + 1] = { Type = "Wall", PosX = x, PosY = y }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 20,
    LevelLimitType = 0,
    LevelGoals = { 1, 0 },
    stars = { 1000, 2000, 3000 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
