-- Ice against the clock: 180 seconds; the ice spreads every three seconds once the clock runs,
-- and the chain bomb counts seconds instead of moves (it throws two chains every ten seconds).
local cells, chips = {}, {}
local special = {
    ["10,8"] = { Type = "Ice" },
    ["7,11"] = { Type = "ChainBomb", data = { limit = 10, chains = 2 } },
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
    LevelLimit = 180,
    LevelLimitType = 1,
    radius = 2,
    stars = { 1200, 2400, 3600 },
    Grid = { Cells = cells },
    AvailableChips = { "Simple_R", "Simple_G", "Simple_B", "Simple_Y" },
    Chips = chips,
}
