-- Detonate booster: bonus chips (bombs, lines, a cross, a star) and a storm lie on the field. The
-- detonate booster sets the bonus chips off one after another; the storm is not one of them.
local cells, chips = {}, {}
local special = {
    ["7,6"] = { Type = "Bomb_R" },
    ["13,6"] = { Type = "WaveVer_G" },
    ["10,8"] = { Type = "Cross_B" },
    ["8,11"] = { Type = "WaveHor_Y" },
    ["12,11"] = { Type = "Star_G" },
    ["10,11"] = { Type = "Storm" },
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
    LevelLimit = 20,
    LevelLimitType = 0,
    stars = { 1500, 3000, 4500 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
