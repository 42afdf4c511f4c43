#pragma once
#include <string>

namespace TK::platform {

// One running instance per user. The first instance holds a lock file and listens on a local
// socket, both in a folder of the user's own (mode 0700); a later start finds the lock taken,
// asks the first instance to raise its window through the socket and ends.
class SingleInstance {
public:
    // `directory` holds the lock and the socket; by default defaultDirectory().
    explicit SingleInstance(std::string directory = defaultDirectory());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another instance of this user runs (it has been asked to raise its window).
    // False when this process is the first one, and also when the folder is not safe to use
    // (then the program starts without the single-instance guard, after a warning).
    bool activateExistingInstance();

    // Takes the raise requests waiting on the socket; returns how many came from this user.
    // Requests from other users are dropped.
    int takeRaiseRequests();

    // "$XDG_RUNTIME_DIR/Olvenite" when that folder is set, else "/tmp/Olvenite-<uid>".
    static std::string defaultDirectory();

private:
    bool prepareDirectory();
    bool askToRaise();

    std::string mDirectory;
    int mLockFd = -1;
    int mListenFd = -1;
};

}  // namespace TK::platform
