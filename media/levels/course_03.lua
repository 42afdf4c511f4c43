-- Course level 3: tiles, the first level with the tiles goal. The bottom two rows of a 9 x 8 field
-- are reinforced: every chip destroyed on a reinforced cell wears one layer off, and a tile counts
-- once its last layer is gone. The columns alternate between one layer and two, one at the edges:
-- a corner is reached only by a group that runs into it, so each corner asks for one such group.
-- Three colours make groups large enough that a new player clearing the largest groups that touch
-- a tile clears them all most of the time (tests/courseplay). 28 moves.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            if y >= 11 then
                cells[#cells + 1] = { PosX = x, PosY = y, Solidity = (x % 2 == 0) and 2 or 3 }
            end
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 28,
    LevelLimitType = 0,
    LevelGoals = { 2, 0 },
    stars = { 2000, 4000, 6000 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B" },
    Chips = chips,
}
