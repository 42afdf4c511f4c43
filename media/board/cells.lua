-- The board's cell tiles in Solidity order: ordinary cells, then reinforced cells with one and
-- with two extra layers.
CellSprites = {
    { file = "cells_sprites", table = "s_cell1" },
    { file = "cells_sprites", table = "s_cell2" },
    { file = "cells_sprites", table = "s_cell3" },
}
