-- Fusion: a wide field in three colours, so that big groups are common. A group of six or more
-- plain chips becomes a bomb, eight a line, ten a star, twelve a super star; a line in a group of
-- six makes a cross, two bonus chips in one group a storm (the rules of "main_mode_bonus_lua").
-- Fusion opens once the player has finished a level.
local cells, chips = {}, {}
local special = {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 5 or x > 15 or y < 4 or y > 12 then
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
    stars = { 1500, 3000, 5000 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B" },
    Chips = chips,
}
