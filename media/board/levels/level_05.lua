-- Chains and goals: chained chips, two falling goals to bring down, a chain bomb and a chip
-- generator with their settings.
local cells, chips = {}, {}
local special = {
    ["8,5"] = { Type = "FallingLevelGoal" },
    ["12,5"] = { Type = "FallingLevelGoal" },
    ["10,8"] = { Type = "ChainBomb", data = { limit = 3, chains = 2 } },
    ["6,12"] = { Type = "ChipGenerator", data = { limit = 4, radius = 2 } },
    ["7,10"] = { Type = "Chained_R" }, ["8,10"] = { Type = "Chained_R" },
    ["12,10"] = { Type = "Chained_B" }, ["13,10"] = { Type = "Chained_G" },
    ["10,12"] = { Type = "Magnet_Y" },
}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 5 or x > 15 or y < 4 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            local entry = special[x .. "," .. y] or { Type = "Random" }
            entry.PosX, entry.PosY = x, y
            chips[#chips + 1] = entry
        end
    end
end

GameField = {
    LevelLimitType = "moves",
    LevelLimit = 40,
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
