-- Chain bombs: the left bomb throws two chains every third move, the right one three chains
-- every fifth move; the number on each bomb counts the moves left. Chained chips need one more
-- hit before they go.
local cells, chips = {}, {}
local special = {
    ["8,7"] = { Type = "ChainBomb", data = { limit = 3, chains = 2 } },
    ["12,7"] = { Type = "ChainBomb", data = { limit = 5, chains = 3 } },
}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            local entry = special[x .. "," .. y] or { Type = "Random" }
            entry.PosX, entry.PosY = x, y
            chips[#chips + 1] = entry
        end
    end
end

GameField = {
    LevelLimit = 25,
    LevelLimitType = 0,
    stars = { 800, 1600, 2600 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
