-- Course level 6: raised chips, against the clock (the time comes from "LevelTime"). Two raised
-- chips climb a row after every move once nothing below them can fall; explosions pass them by,
-- and only a booster takes them off the field, so the goal is the score. 75 seconds.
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
    stars = { 800, 1600, 2400 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
