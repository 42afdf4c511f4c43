-- Arrow booster: the bottom rows are reinforced and the goal is the tiles, so the arrows go for
-- chips standing on reinforced cells first.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            if y >= 11 then
                cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 2 }
            end
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 20,
    LevelLimitType = 0,
    LevelGoals = { 2, 0 },
    stars = { 1000, 2000, 3000 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
