-- The level start dialog (table PlayLevelWindow): play, close and the three passive-bonus slots.

local ui = require("dialog_ui")
local button, area = ui.button, ui.area

PlayLevelWindow = ui.window{
  id = "PlayLevelWindow", scene = "play_level_window_scene_xml",
  childs = {
    button("btnPlay", 550, 530, "#PLAY"),
    ui.close("btnClose", 910, 130),
    area("btnBonusBuy1", 440, 400, 96, 96),
    area("btnBonusBuy2", 590, 400, 96, 96),
    area("btnBonusBuy3", 740, 400, 96, 96),
  },
}
