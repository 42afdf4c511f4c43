#pragma once
// The top-level window a process shows on an X display, found by the process number that SDL gives
// its windows (_NET_WM_PID), and closed as its close button closes it: a WM_DELETE_WINDOW message
// of the window manager's protocol, which the program is free to answer as it will. Names no Xlib
// type (WindowClosing.cpp compiles on its own).
#include <sys/types.h>

#include <string>

namespace windowclosing {

// Whether the process shows a window on the display.
bool showsWindow(const std::string& display, pid_t process);
// Asks the process's shown window to close; false when it shows none.
bool closeWindow(const std::string& display, pid_t process);

}  // namespace windowclosing
