-- Course level 6: chips to raise, against the clock (the time comes from "LevelTime"). Each raised
-- chip counts when it is taken off the field; bombs beside them help. 75 seconds.
local cells, chips = {}, {}
local special = {
    [8] = { [11] = "ChipUp", [10] = "Bomb_R" },
    [12] = { [11] = "ChipUp", [10] = "Bomb_B" },
}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            local kind = special[x] and special[x][y]
            chips[#chips + 1] = { Type = kind or "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelTime = 75,
    LevelLimitType = 2,
    LevelGoals = { 6, 0 },
    stars = { 800, 1600, 2400 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
