-- Rotating lines: after every move that destroyed something each line bonus on the field turns
-- a quarter (vertical to horizontal and back; a double-sided line becomes vertical), so the
-- moment of setting one off matters.
local cells, chips = {}, {}
local special = {
    ["7,7"] = { Type = "WaveVer_R" },
    ["9,9"] = { Type = "WaveHor_G" },
    ["11,7"] = { Type = "WaveDSide_B" },
    ["13,10"] = { Type = "SuperWaveDSide_Y" },
    ["8,11"] = { Type = "WaveVer_B" },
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
    stars = { 1000, 2000, 3000 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
