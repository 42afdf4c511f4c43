-- Raised chips: after every move each raised chip changes places with the chip above it, once
-- nothing is left to fall below it; a goal chip above stops it. Explosions pass raised chips by:
-- each counts when a booster takes it off the field (the arrows aim at them first, the comet sends
-- a meteor down a column that holds one).
local cells, chips = {}, {}
local special = {
    ["8,12"] = { Type = "ChipUp" },
    ["12,12"] = { Type = "ChipUp" },
    ["9,6"] = { Type = "Bomb_R" },
    ["11,6"] = { Type = "Bomb_B" },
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
    LevelLimit = 30,
    LevelLimitType = 0,
    LevelGoals = { 6, 0 },
    stars = { 800, 1600, 2400 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
