-- The reset question (table ResetQuestionWindow). Its accept button is the scene node "btnAccept", held down; only the reject button is a widget.

local ui = require("dialog_ui")
local button = ui.button

ResetQuestionWindow = ui.window{
  id = "ResetQuestionWindow", scene = "reset_question_window_scene_xml",
  childs = {
    button("btnReject", 660, 436, "#NO"),
  },
}
