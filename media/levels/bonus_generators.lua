-- Chip generators: every second move the left generator turns a plain chip next to it into a
-- stuff chip, every third move the right one does within two cells (nearer cells more often).
-- Only an explosion beside a stuff chip removes it, and a move whose explosions reach a stuff chip
-- or a generator is not counted by the generators.
local cells, chips = {}, {}
local special = {
    ["7,10"] = { Type = "ChipGenerator", data = { limit = 2, radius = 1 } },
    ["13,8"] = { Type = "ChipGenerator", data = { limit = 3, radius = 2 } },
    ["10,6"] = { Type = "Bomb_R" },
    ["10,11"] = { Type = "Bomb_B" },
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
