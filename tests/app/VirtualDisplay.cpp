#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Last: Xlib's macros would break the headers after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

extern char** environ;

namespace apptest {

namespace {

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/Xvfb";
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

bool VirtualDisplay::installed() { return !findXvfb().empty(); }

VirtualDisplay::VirtualDisplay() {
    const std::string program = findXvfb();
    int fds[2];
    if (program.empty() || ::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // The server writes its display number to descriptor 3 once it takes connections.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // -noreset: a server resets when its last client leaves (a probe of the test's own), and a
    // game connecting at that moment is refused.
    std::vector<std::string> args = {program, "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                                     "-noreset"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (!spawned) {
        ::close(fds[0]);
        return;
    }
    mPid = pid;
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 30000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty() || c != '\n') {
        kill();
        return;
    }
    mName = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (mPid > 0) {
        ::kill(mPid, SIGTERM);
        ::waitpid(mPid, nullptr, 0);
    }
}

void VirtualDisplay::kill() {
    if (mPid <= 0)
        return;
    ::kill(mPid, SIGKILL);
    ::waitpid(mPid, nullptr, 0);
    // What the killed server leaves behind, unless another server took its number since.
    const std::string lock = "/tmp/.X" + mName.substr(mName.empty() ? 0 : 1) + "-lock";
    std::ifstream lockFile(lock);
    long owner = 0;
    if (!mName.empty() && lockFile >> owner && owner == mPid) {
        std::error_code ignored;
        std::filesystem::remove("/tmp/.X11-unix/X" + mName.substr(1), ignored);
        std::filesystem::remove(lock, ignored);
    }
    mPid = -1;
}

namespace {

// Xlib's own handler ends the whole test program on an error. A window that goes between the
// listing of the windows and the look at one (a box closed, a program ended) is passed over: the
// call on it fails. Any other error is Xlib's to report.
XErrorHandler sXlibHandler = nullptr;

int passOverGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;
    return sXlibHandler ? sXlibHandler(display, error) : 0;
}

// Opens the display with that handler in place (installed once, for every thread).
Display* openDisplay(const std::string& name) {
    static const bool installed = [] {
        sXlibHandler = XSetErrorHandler(passOverGoneWindows);
        return true;
    }();
    (void)installed;
    return XOpenDisplay(name.c_str());
}

// The shown top-level window of that title on the display, or 0.
::Window findShownWindow(Display* display, const std::string& title) {
    ::Window found = 0;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            // The name as its bytes: SDL gives it as UTF-8, which XFetchName does not return.
            XWindowAttributes attributes;
            XTextProperty name{};
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                XGetWMName(display, children[i], &name) && name.value && name.format == 8 &&
                title == std::string(reinterpret_cast<const char*>(name.value), name.nitems))
                found = children[i];
            if (name.value)
                XFree(name.value);
        }
        if (children)
            XFree(children);
    }
    return found;
}

// Opens a connection of the test's own to the display, finds the shown window of that title (0
// when there is none), and gives what act does with it; false when the display cannot be opened.
// What act sent reaches the server before the connection closes.
template <class Act>
bool onShownWindow(const std::string& displayName, const std::string& title, Act act) {
    Display* display = openDisplay(displayName);
    if (!display)
        return false;
    const bool done = act(display, findShownWindow(display, title));
    XSync(display, False);
    XCloseDisplay(display);
    return done;
}

}  // namespace

bool VirtualDisplay::showsWindow(const std::string& title) const {
    return mPid > 0 && onShownWindow(mName, title, [](Display*, ::Window window) { return window != 0; });
}

bool VirtualDisplay::pressReturn(const std::string& title) const { return pressKey(title, XK_Return); }

bool VirtualDisplay::pressEscape(const std::string& title) const { return pressKey(title, XK_Escape); }

bool VirtualDisplay::pressKey(const std::string& title, unsigned long keysym) const {
    return mPid > 0 && onShownWindow(mName, title, [&](Display* display, ::Window window) {
               bool sent = window != 0;
               for (int type : {KeyPress, KeyRelease}) {
                   if (!sent)
                       break;
                   XEvent event{};
                   event.xkey.type = type;
                   event.xkey.display = display;
                   event.xkey.window = window;
                   event.xkey.root = DefaultRootWindow(display);
                   event.xkey.same_screen = True;
                   event.xkey.keycode = XKeysymToKeycode(display, keysym);
                   sent = XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                                     &event) != 0;
               }
               return sent;
           });
}

bool VirtualDisplay::destroyWindow(const std::string& title) const {
    return mPid > 0 && onShownWindow(mName, title, [](Display* display, ::Window window) {
               if (window)
                   XDestroyWindow(display, window);
               return window != 0;
           });
}

}  // namespace apptest
