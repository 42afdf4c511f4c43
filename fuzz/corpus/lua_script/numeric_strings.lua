name = "30"
x = " 2.9 "
y = "-2.9"
size = "1e300"
value = "nan"
pos = { "0x1E", "-1e300" }
rect = { "1", 2, "inf", "4" }
color = { "255", "300", "-1", "0/0" }
frames = { { x = "7", y = "abc", color = { "1", "2", "3", "4" } }, "12", "-inf" }
