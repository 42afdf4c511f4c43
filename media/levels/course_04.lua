-- Course level 4: falling goals. Two goal chips stand on the field and two more come down with
-- the refill, one at a time; each is collected when it reaches the bottom row. 34 moves.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 4 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        elseif y == 4 and (x == 8 or x == 12) then
            chips[#chips + 1] = { Type = "FallingLevelGoal", PosX = x, PosY = y }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 34,
    LevelLimitType = 0,
    LevelGoals = { 3, 0 },
    TargetChips = 2,
    TargetsInField = 1,
    stars = { 1500, 3000, 4500 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
