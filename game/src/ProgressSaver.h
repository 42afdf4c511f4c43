#pragma once
// Every change of the player's progress ends in saveProgress: it merges the remote progress when a
// remote storage is available (never, on this platform), then writes the profile file at once.
#include <cstdint>

#include "RemoteStorage.h"
#include "Singleton.h"

class ProgressSaver : public TK::Singleton<ProgressSaver>, public RemoteStorageListener {
public:
    ProgressSaver();
    ~ProgressSaver() override;

    // collectProgress, then the profile file is written (the result is not reported). While a
    // Batch lives the save waits for its end.
    void saveProgress();
    // Returns at once while no remote storage is available or the profile has no identifier.
    void collectProgress();

    // Follows the remote user: a profile with another identifier is saved and the user's profile
    // loaded (when none is stored, the current one takes the user's identifier).
    void onUserChanged() override;
    // Remote data of the current profile's user changed: the progress is saved.
    void onProgressChanged(uint64_t user, int64_t first, int64_t second) override;

    // A change made of several steps that must reach the file together: while one lives, the
    // saves asked for wait, and the end of the outermost one saves once when any was asked for.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ProgressSaver* mSaver;
    };

private:
    int mBatchDepth = 0;
    bool mSaveWaiting = false;
};
