#pragma once
// A two-button question whose description its owner chooses. "btnAccept" closes it with result 0
// (accepted), "btnReject" with result 1; any other way of closing keeps the previous result.
#include <string>

#include "dialogs/DialogWindow.h"

class ConfirmWindow : public DialogWindow {
public:
    ConfirmWindow(const std::string& uiKey, const std::string& windowName);
};
