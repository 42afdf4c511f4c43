-- Course level 7: two goals at once, walls and tiles, on a field with a pit in its floor. 45 moves.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        local outside = x < 4 or x > 16 or y < 4 or y > 12
        local pit = x >= 9 and x <= 11 and y >= 11
        if outside or pit then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            if y >= 11 then
                cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 2 }
            end
            if y == 7 and (x == 6 or x == 10 or x == 14) then
                chips[#chips + 1] = { Type = "Wall", PosX = x, PosY = y }
            else
                chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
            end
        end
    end
end

GameField = {
    LevelLimit = 45,
    LevelLimitType = 0,
    LevelGoals = { 1, 2 },
    stars = { 1500, 3000, 4500 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y", "Simple_M" },
    Chips = chips,
}
