-- Path of the "wanderer" effect: its position ("pos") over a loop of four seconds.
Animation = {
  loop = 1,
  Frames = {
    { duration = 1.0, pos = {-120, -60} },
    { duration = 1.0, pos = {120, -60} },
    { duration = 1.0, pos = {120, 60} },
    { duration = 1.0, pos = {-120, 60} },
    { duration = 0.0, pos = {-120, -60} },
  },
}
