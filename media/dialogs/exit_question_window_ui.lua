-- The question before leaving the game (table ExitQuestionWindow).

local ui = require("dialog_ui")
local button = ui.button

ExitQuestionWindow = ui.window{
  id = "ExitQuestionWindow", scene = "exit_question_window_scene_xml",
  childs = {
    button("btnAccept", 440, 410, "#YES"),
    button("btnReject", 660, 410, "#NO"),
  },
}
