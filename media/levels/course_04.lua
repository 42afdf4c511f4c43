-- Course level 4: falling goals, the first level with the "Bring down" goal. Two goal chips stand
-- on the second row of a 9 x 7 field and a third comes down with the refill once the first is
-- collected; each is collected when it reaches the bottom row. Three colours make groups large
-- enough that a new player clearing the largest groups brings the goals down most of the time
-- (tests/courseplay). 42 moves.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 6 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        elseif y == 7 and (x == 8 or x == 12) then
            chips[#chips + 1] = { Type = "FallingLevelGoal", PosX = x, PosY = y }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 42,
    LevelLimitType = 0,
    LevelGoals = { 3, 0 },
    TargetChips = 1,
    TargetsInField = 2,
    stars = { 1500, 3000, 4500 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B" },
    Chips = chips,
}
