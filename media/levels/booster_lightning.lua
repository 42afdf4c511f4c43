-- Lightning booster on a time level: a 9 x 8 field and 60 seconds. The clock stands until the
-- first move or the first booster; the lightning strikes every other row from the middle out.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelTime = 60,
    LevelLimitType = 1,
    stars = { 1500, 3000, 4500 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y", "Simple_M" },
    Chips = chips,
}
