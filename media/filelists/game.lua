-- Package list of the game's own data: the platform configuration.
name = "default"
filelist = {
  { name = "platform_config_lua", filename = "/game/platform_config.lua" },
}
