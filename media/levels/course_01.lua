-- Course level 1: a 9 x 7 field, 18 moves, no goal but the score (400 points for the first star).
-- Three red stones in the middle of the bottom row make the group the first lesson points at.
local cells, chips = {}, {}
local lessonGroup = { [9] = true, [10] = true, [11] = true }
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 6 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            local kind = (y == 12 and lessonGroup[x]) and "Simple_R" or "Random"
            chips[#chips + 1] = { Type = kind, PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 18,
    LevelLimitType = 0,
    stars = { 400, 800, 1400 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
