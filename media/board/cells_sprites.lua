-- Cell tiles: 43-pixel cells of "board_tiles" (drawn by tools/board_art).
s_cell1 = { Image0 = "board_tiles", SrcRect0 = {2, 2, 45, 45}, Size = {43, 43} }
s_cell2 = { Image0 = "board_tiles", SrcRect0 = {50, 2, 93, 45}, Size = {43, 43}, rotCenter = {21.5, 21.5} }
s_cell3 = { Image0 = "board_tiles", SrcRect0 = {98, 2, 141, 45}, Size = {43, 43}, rotCenter = {21.5, 21.5} }
