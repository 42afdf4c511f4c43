/*
 * Keeps the listeners in the order they were added; the queries return empty results, and update,
 * reset and upload do nothing.
 */
#include "RemoteStorage.h"

#include <algorithm>

RemoteStorage::RemoteStorage() = default;
RemoteStorage::~RemoteStorage() = default;

void RemoteStorage::addListener(RemoteStorageListener* listener) {
    // Null is ignored, and a listener added twice has one entry, so a single removeListener ends
    // it.
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void RemoteStorage::removeListener(RemoteStorageListener* listener) {
    // A listener that is not in the list leaves it unchanged.
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

std::vector<RemoteLevelResult> RemoteStorage::getLevelResults(uint64_t) const { return {}; }

std::vector<PlayerProfile::TimedGrant> RemoteStorage::getStarPurchases() const { return {}; }

std::map<uint64_t, int32_t> RemoteStorage::getFriendsResults(const std::string&) const { return {}; }

void RemoteStorage::update(float) {}

void RemoteStorage::resetRemoteProgress() {}

void RemoteStorage::uploadLevelResults(const std::vector<RemoteLevelResult>&) {}
