-- Stone floor: the lower rows are reinforced; each destroyed chip wears one layer off its cell.
local cells, chips = {}, {}
for y = 1, 15 do
    for x = 0, 20 do
        if x < 5 or x > 15 or y < 5 then
            cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 0 }
        else
            if y >= 13 then
                cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 3 }
            elseif y >= 11 then
                cells[#cells + 1] = { PosX = x, PosY = y, Solidity = 2 }
            end
            chips[#chips + 1] = { Type = "Random", PosX = x, PosY = y }
        end
    end
end

GameField = {
    LevelLimitType = "moves",
    LevelLimit = 35,
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
