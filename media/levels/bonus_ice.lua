-- Ice: after every move that destroyed something the plain chips next to each ice block freeze
-- one stage further (three stages); fully frozen chips pass the frost on, up to three steps from
-- the ice. A chip destroyed next to a frozen chip breaks one stage of its ice.
local cells, chips = {}, {}
local special = {
    ["8,8"] = { Type = "Ice" },
    ["12,10"] = { Type = "Ice" },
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
    radius = 3,
    stars = { 800, 1600, 2600 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
