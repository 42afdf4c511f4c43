#pragma once
#include <sys/types.h>

#include <string>

namespace TK::platform {

// One running instance per user. The first instance holds a lock file and listens on a local
// socket, both in a folder of the user's own (mode 0700); a later start finds the lock taken,
// asks the first instance to raise its window through the socket, waits for its answer and ends.
// Until the first instance takes requests for the first time it is starting (it holds a second
// lock, instance.starting): a later start waits for its answer as long as it starts and its
// process runs (a slow disk may hold its start for longer than kAnswerSeconds).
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
    // answer came within kAnswerSeconds and the first instance is not starting, or its process is
    // stopped).
    const std::string& unanswered() const { return mUnanswered; }
    std::string lockPath() const { return mDirectory + "/instance.lock"; }

    // Takes the raise requests waiting on the socket and answers them; returns how many came from
    // this user. Requests from other users are dropped unanswered. The first call ends the start.
    int takeRaiseRequests();

    // How long a later start waits for the first instance's answer, which the first gives from its
    // frame loop (it may still be loading), unless the first is still starting.
    static constexpr int kAnswerSeconds = 10;

    // "$XDG_RUNTIME_DIR/Olvenite" when that folder is set, else "/tmp/Olvenite-<uid>".
    static std::string defaultDirectory();

private:
    bool prepareDirectory();
    bool askToRaise();
    std::string startingPath() const { return mDirectory + "/instance.starting"; }
    // Whether the first instance is starting, and the process that listens for it runs (not
    // stopped, not gone).
    bool holderStarting(pid_t listener) const;

    std::string mDirectory;
    int mLockFd = -1;
    int mListenFd = -1;
    int mStartingFd = -1;
    std::string mUnanswered;
};

}  // namespace TK::platform
