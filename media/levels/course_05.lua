-- Course level 5: strong walls against the clock. Strong walls give way only to explosions: a bomb
-- of each colour stands beside each of them. 90 seconds; the clock starts with the first move.
local cells, chips = {}, {}
local special = {
    [7] = { [8] = "StrongWall", [9] = "Bomb_R" },
    [10] = { [8] = "Bomb_G", [9] = "StrongWall", [10] = "Bomb_B" },
    [13] = { [8] = "StrongWall", [9] = "Bomb_Y" },
}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 5 or x > 15 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            local kind = special[x] and special[x][y]
            chips[#chips + 1] = { Type = kind or "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 90,
    LevelLimitType = 1,
    LevelGoals = { 5, 0 },
    stars = { 800, 1600, 2400 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
