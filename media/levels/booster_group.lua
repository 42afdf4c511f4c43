-- Group booster: five colours on a 9 x 8 field with a few walls, so that groups are small. The
-- group booster lays the plain chips back colour by colour from the bottom row up; the walls stay.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 6 or x > 14 or y < 5 or y > 12 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        elseif y == 8 and (x == 8 or x == 12) then
            chips[#chips + 1] = { Type = "Wall", PosX = x, PosY = y }
        else
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimit = 20,
    LevelLimitType = 0,
    stars = { 1000, 2000, 3000 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y", "Simple_M" },
    Chips = chips,
}
