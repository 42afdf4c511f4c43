-- Holes: an arch whose middle columns start lower down, and a pit in the middle of the floor.
local cells, chips = {}, {}
local function hole(x, y) cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 } end
for y = 1, 15 do
    for x = 0, 20 do
        local outside = x < 4 or x > 16 or y < 3
        local arch = x >= 8 and x <= 12 and y < 6          -- the columns under the arch start at row 6
        local pit = x >= 9 and x <= 11 and y >= 10 and y <= 11
        if outside or arch or pit then
            hole(x, y)
        else
            chips[#chips + 1] = { Type = "", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimitType = "moves",
    LevelLimit = 25,
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y", "Simple_M" },
    Chips = chips,
}
