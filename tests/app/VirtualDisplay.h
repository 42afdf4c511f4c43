#pragma once
// A virtual X server (Xvfb) of the test's own, which the test can end as a crashed display
// server ends, and ask which windows it shows. Names no Xlib type: the game's headers clash with
// Xlib's (VirtualDisplay.cpp compiles on its own).
#include <sys/types.h>

#include <string>

namespace apptest {

class VirtualDisplay {
public:
    // Whether Xvfb can be started (scripts/deps.sh installs the xvfb package).
    static bool installed();

    // Starts the server on a free display number; returns once it takes connections.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return mPid > 0; }
    // The display's name for $DISPLAY (":<number>").
    const std::string& name() const { return mName; }
    // Ends the server at once (SIGKILL): its clients' connections break.
    void kill();
    // Whether a top-level window of this title is shown on the display.
    bool showsWindow(const std::string& title) const;
    // Presses and lets go of the Return key in the shown window of this title, as a person at the
    // keyboard would; false when no such window is shown.
    bool pressReturn(const std::string& title) const;
    // The same with the Escape key.
    bool pressEscape(const std::string& title) const;
    // Destroys the shown window of this title from a client of the test's own, as another program
    // on the desktop may; false when no such window is shown.
    bool destroyWindow(const std::string& title) const;

private:
    bool pressKey(const std::string& title, unsigned long keysym) const;

    pid_t mPid = -1;
    std::string mName;
};

}  // namespace apptest
