name = "1e999"
x = 1e999
y = -1/0
size = 0/0
value = " -Infinity "
pos = { "NAN", 1e999 }
rect = { 1, 2, "1e999", -1e999 }
color = { 0/0, "inf", "-1e999", 255 }
frames = { { x = "nan", y = 1/0, color = { "1e999", 2, 3, 4 } }, 0/0, "Infinity" }
