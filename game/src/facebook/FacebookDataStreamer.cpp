/*
 * Runs a background thread that releases unwanted user photos and fetches wanted ones, at most one
 * per cycle. threadMain() alternates runCycle() with pause(), and the value the first returns is
 * the length of the second. processPass() takes the player's mutex before the friends' mutex each
 * time; keep that order in new code, or two threads could block each other. The fetch runs with
 * neither held, so a slow platform does not hold up other users of the data.
 */
#include "facebook/FacebookDataStreamer.h"

#include <algorithm>

#include "Sprite.h"
#include "SpriteManager.h"
#include "facebook/FacebookIntegration.h"

namespace {

// A user whose two flags are equal matches neither pass: the photo is either there and wanted, or
// neither.
bool matches(const FacebookUser& user, int kind) {
    if (kind == FacebookDataStreamer::kReleasePass)
        return user.photoLoaded && !user.photoRequested;
    return user.photoRequested && !user.photoLoaded;
}

}  // namespace

FacebookDataStreamer::~FacebookDataStreamer() { stop(); }

void FacebookDataStreamer::start() {
    // mStopping is never cleared, which is what makes a stop final.
    if (mRunning || mStopping.load())
        return;
    mRunning = true;
    mThread.start(&FacebookDataStreamer::threadMain, this);
}

void FacebookDataStreamer::stop() {
    if (!mRunning || mStopping.load())
        return;
    {
        // The flag changes under the mutex that pause() waits with. Otherwise it could change
        // between that wait's test and its sleep, the notification would be lost, and join() would
        // last until the timeout.
        std::lock_guard<std::mutex> guard(mWakeMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
    mRunning = false;
}

void FacebookDataStreamer::threadMain(void* argument) {
    auto* streamer = static_cast<FacebookDataStreamer*>(argument);
    while (!streamer->mStopping.load())
        streamer->pause(streamer->runCycle());
}

void FacebookDataStreamer::pause(unsigned milliseconds) {
    if (milliseconds == 0) {
        TK::Thread::sleep(0);
        return;
    }
    std::unique_lock<std::mutex> lock(mWakeMutex);
    mWake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mStopping.load(); });
}

unsigned FacebookDataStreamer::runCycle() {
    FacebookIntegration* facade = FacebookIntegration::instancePointer();
    int waiting = 0;
    mLastFetchFailed = false;
    if (facade && facade->isUserLoaded() && facade->areFriendsLoaded()) {
        processPass(kReleasePass);
        waiting = processPass(kLoadPass);
    }
    // With three users waiting, a good fetch leaves 2 and the next cycle follows at once; a failed
    // fetch, or none left, gives 250 ms.
    return waiting != 0 && !mLastFetchFailed ? 0 : kIdleSleep;
}

void FacebookDataStreamer::collect(int kind, std::vector<FacebookUser*>& users) const {
    FacebookIntegration* facade = FacebookIntegration::instancePointer();
    users.clear();
    FacebookUser& player = facade->getCurrentUser();
    if (matches(player, kind))
        users.push_back(&player);
    for (FacebookUser* user : facade->getFriends())
        if (matches(*user, kind))
            users.push_back(user);
}

int FacebookDataStreamer::processPass(int kind) {
    FacebookIntegration* facade = FacebookIntegration::instancePointer();
    if (!facade)
        return 0;
    std::vector<FacebookUser*> users;
    users.reserve(kReserve);

    if (kind == kReleasePass) {
        TK::ScopedLock playerLock(facade->getCurrentUser().getMutex());
        TK::ScopedLock friendsLock(facade->getFriendsMutex());
        collect(kind, users);
        for (FacebookUser* user : users)
            user->releasePhoto();
        return 0;
    }

    mLastFetchFailed = false;
    uint64_t id = 0;
    bool taken = false;
    {
        TK::ScopedLock playerLock(facade->getCurrentUser().getMutex());
        TK::ScopedLock friendsLock(facade->getFriendsMutex());
        collect(kind, users);
        // The users tried without success in this round wait for the next round.
        std::erase_if(users, [&](const FacebookUser* u) {
            return std::find(mSkipped.begin(), mSkipped.end(), u->id) != mSkipped.end();
        });
        if (users.empty()) {
            // This cycle takes nobody and returns 0, so the idle sleep comes before anyone is
            // tried again.
            mSkipped.clear();  // everyone has been tried: a new round begins with the next cycle
        } else {
            // Only the id is kept beyond the locks, since the user may be gone by the time the
            // fetch ends; findUser() looks it up again. Taking from the back serves the player,
            // collected first, last.
            id = users.back()->id;
            users.pop_back();
            taken = true;
        }
    }
    if (!taken)
        return 0;

    bool loaded = false;
    if (id != 0) {
        int width = 0;
        int height = 0;
        facade->getPhotoSize(&width, &height);
        TK::Sprite* sprite = nullptr;
        if (facade->loadUserPhoto(id, &sprite, width, height) == 0) {
            loaded = true;
            TK::ScopedLock playerLock(facade->getCurrentUser().getMutex());
            TK::ScopedLock friendsLock(facade->getFriendsMutex());
            if (FacebookUser* user = facade->findUser(id)) {
                TK::ScopedLock lock(user->getMutex());
                user->photo = sprite;
                // The request may have been withdrawn during the fetch; the photo is then loaded
                // but not wanted, and the next release pass picks it up.
                user->photoLoaded = true;
            } else if (auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer()) {
                sprites->destroySprite(sprite);  // the user went away meanwhile
            }
        }
    }
    if (!loaded) {
        mSkipped.push_back(id);
        // An id of 0 is skipped without asking the platform, so it is no failed fetch and does not
        // slow the users after it.
        mLastFetchFailed = id != 0;
    }
    return int(users.size());
}
