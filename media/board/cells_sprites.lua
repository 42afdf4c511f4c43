-- Cell tiles: 43-pixel cells of "board_tiles" (drawn by tools/board_art).
s_cell1 = { Image0 = "board_tiles", SrcRect0 = {0, 0, 43, 43}, Size = {43, 43} }
s_cell2 = { Image0 = "board_tiles", SrcRect0 = {44, 0, 87, 43}, Size = {43, 43}, rotCenter = {21.5, 21.5} }
s_cell3 = { Image0 = "board_tiles", SrcRect0 = {88, 0, 131, 43}, Size = {43, 43}, rotCenter = {21.5, 21.5} }
