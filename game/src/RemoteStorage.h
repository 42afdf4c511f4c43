#pragma once
// A stand-in: no remote store exists here, so the client keeps its interface and stores nothing.
// The client of a remote store of the player's progress. No back end exists on this platform: the
// storage is never available, stores nothing, returns empty results and never calls its listeners.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PlayerProfile.h"
#include "Singleton.h"

class RemoteStorageListener {
public:
    virtual ~RemoteStorageListener() = default;
    // The storage has a (new) remote user identifier.
    virtual void onUserChanged() = 0;
    // Remote data of that user changed.
    virtual void onProgressChanged(uint64_t user, int64_t first, int64_t second) = 0;
};

// A level result as the remote store keeps it.
struct RemoteLevelResult {
    std::string level;
    int32_t score = 0;
    int32_t stars = 0;
};

class RemoteStorage : public TK::Singleton<RemoteStorage> {
public:
    RemoteStorage();
    ~RemoteStorage() override;

    // Appends the listener unless it is there already.
    void addListener(RemoteStorageListener* listener);
    void removeListener(RemoteStorageListener* listener);
    const std::vector<RemoteStorageListener*>& getListeners() const { return mListeners; }

    bool isAvailable() const { return false; }
    uint64_t getUserId() const { return mUserId; }
    std::vector<RemoteLevelResult> getLevelResults(uint64_t user) const;
    std::vector<PlayerProfile::TimedGrant> getStarPurchases() const;
    std::map<uint64_t, int32_t> getFriendsResults(const std::string& level) const;

    void update(float dt);
    void resetRemoteProgress();
    void uploadLevelResults(const std::vector<RemoteLevelResult>& results);

private:
    std::vector<RemoteStorageListener*> mListeners;
    uint64_t mUserId = 0;
};
