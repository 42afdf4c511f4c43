#pragma once
#include <string>

namespace TK::platform {

// One running instance per user. The first instance holds a lock file and listens on a local
// socket, both in a folder of the user's own (mode 0700); a later start finds the lock taken,
// asks the first instance to raise its window through the socket, waits for its answer and ends.
class SingleInstance {
public:
    // `directory` holds the lock and the socket; by default defaultDirectory().
    explicit SingleInstance(std::string directory = defaultDirectory());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when something else holds the lock: another instance of this user runs, and it has
    // been asked to raise its window. False when this process is the first one (also when what
    // held the lock did not answer and let it go within a second), and when the folder is not safe
    // to use (then the program starts without the single-instance guard, after a warning). After
    // true, unanswered() tells whether the request went unanswered.
    bool activateExistingInstance();
    // After activateExistingInstance() returned true: empty when the holder of the lock answered
    // the request to raise its window; otherwise why it did not (nothing listens at its socket,
    // the process that listened is gone while something else holds its lock and socket, or no
    // answer came within kAnswerSeconds).
    const std::string& unanswered() const { return mUnanswered; }
    std::string lockPath() const { return mDirectory + "/instance.lock"; }

    // Takes the raise requests waiting on the socket and answers them; returns how many came from
    // this user. Requests from other users are dropped unanswered.
    int takeRaiseRequests();

    // How long a later start waits for the first instance's answer, which the first gives from its
    // frame loop (it may still be loading).
    static constexpr int kAnswerSeconds = 10;

    // "$XDG_RUNTIME_DIR/Olvenite" when that folder is set, else "/tmp/Olvenite-<uid>".
    static std::string defaultDirectory();

private:
    bool prepareDirectory();
    bool askToRaise();

    std::string mDirectory;
    int mLockFd = -1;
    int mListenFd = -1;
    std::string mUnanswered;
};

}  // namespace TK::platform
