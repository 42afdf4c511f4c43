/*
 * Turns requests to save the player's progress into profile writes, or holds them back while a
 * Batch is open. A save runs collectProgress first, then GameProperties::saveProfile; without a
 * GameProperties instance nothing is written. The remote storage's callbacks work on the same
 * profile: a new user can swap it, and changed data of its own user asks for a save.
 */
#include "ProgressSaver.h"

#include "GameProperties.h"

ProgressSaver::ProgressSaver() = default;
ProgressSaver::~ProgressSaver() = default;

void ProgressSaver::saveProgress() {
    if (mBatchDepth > 0) {
        mSaveWaiting = true;
        return;
    }
    collectProgress();
    if (GameProperties* properties = GameProperties::instancePointer())
        properties->saveProfile();
}

void ProgressSaver::collectProgress() {
    RemoteStorage* storage = RemoteStorage::instancePointer();
    if (!storage || !storage->isAvailable())
        return;
    GameProperties* properties = GameProperties::instancePointer();
    if (!properties || properties->getProfile()->getId() == 0)
        return;
    // A remote back end merges its level results and star purchases here; none exists.
}

void ProgressSaver::onUserChanged() {
    RemoteStorage* storage = RemoteStorage::instancePointer();
    GameProperties* properties = GameProperties::instancePointer();
    if (!storage || !properties)
        return;
    const uint64_t user = storage->getUserId();
    PlayerProfile* profile = properties->getProfile();
    if (profile->getId() == 0) {
        profile->setId(user);
        return;
    }
    if (profile->getId() == user)
        return;
    // Saved before loadProfile, while the profile still has the old identifier; this direct call
    // does not wait for an open Batch.
    properties->saveProfile();
    if (!properties->loadProfile(user))
        properties->getProfile()->setId(user);
}

void ProgressSaver::onProgressChanged(uint64_t user, int64_t, int64_t) {
    GameProperties* properties = GameProperties::instancePointer();
    if (properties && user == properties->getProfile()->getId())
        saveProgress();
}

ProgressSaver::Batch::Batch() : mSaver(ProgressSaver::instancePointer()) {
    if (mSaver)
        ++mSaver->mBatchDepth;
}

ProgressSaver::Batch::~Batch() {
    // With two nested batches the inner end takes the depth from 2 to 1 and returns; the outer one
    // reaches 0 and saves once, however many saves were asked for.
    if (!mSaver || --mSaver->mBatchDepth > 0 || !mSaver->mSaveWaiting)
        return;
    mSaver->mSaveWaiting = false;
    mSaver->saveProgress();
}
