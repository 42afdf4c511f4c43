walk = {
  { pos = { 0, 0 }, angle = 0, color = { 255, 0, 0, 255 }, rect = { 1, 2, 3, 4 } },
  { pos = { 10, 20 }, angle = 90, color = { 0, 0, 255, 255 }, rect = { 5, 6, 7, 8 } },
  { pos = { 30, 5 }, angle = 180, color = { 0, 255, 0, 128 }, rect = { 9, 10, 11, 12 }, scale = { 2, 2 } },
}
