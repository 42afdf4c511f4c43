-- The platform of this build: its code stamps every save file (a file of another code does not
-- load, so it stays 0, the code of every save written so far); the game modes are created in this
-- order, each with its parameters (strings). "suffix" is added to the level file names.
platformCode = 0
modes = {
  { class = "MainMode",
    params = { { key = "suffix", val = "" } } },
}
