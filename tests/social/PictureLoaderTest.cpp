// The friends' picture loader: its passes over the users, a picture that never comes, its thread
// started and stopped again and again, and the order it stops in with the facade.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>

#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "SocialFixture.h"

using socialtest::SocialTest;

namespace {

// The picture every fetch gives. The photos made from it outlive a test's source (the facade
// releases them at the test's end), so it lives as long as the program.
TK::Texture& sharedTexture() {
    static TK::Texture shared;
    return shared;
}

// Pictures for some user ids, handed out like a network would (on the loader's thread).
class PictureSource {
public:
    explicit PictureSource(std::set<uint64_t> available) : mAvailable(std::move(available)) {
        FacebookIntegrationWIN::setPictureSource([this](TK::Texture** out, uint64_t id, int width, int height) {
            ++mCalls;
            mLastSize = width * 1000 + height;
            if (mAvailable.count(id))
                *out = &sharedTexture();
            return 0;
        });
    }
    ~PictureSource() { FacebookIntegrationWIN::setPictureSource(nullptr); }
    int calls() const { return mCalls.load(); }
    int lastSize() const { return mLastSize.load(); }

private:
    std::set<uint64_t> mAvailable;
    std::atomic<int> mCalls{0};
    std::atomic<int> mLastSize{0};
};

class PictureLoaderTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        mFacade->openSession();  // before the sprite manager: the offline portraits need content
        mSprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
        // The test drives the passes on a loader of its own: the one the session started goes.
        delete FacebookDataStreamer::getInstance();
        {
            TK::ScopedLock lock(mFacade->getCurrentUser().getMutex());
            mFacade->getCurrentUser().setId(100);  // a player the network knows
        }
        mLoader = std::make_unique<FacebookDataStreamer>();
    }
    void TearDown() override {
        mLoader.reset();
        SocialTest::TearDown();
        mSprites.reset();
    }
    // Friends 1 to 3 want a photo they do not have yet; the copies of friend 4 have theirs.
    void wantPhotos() {
        auto& friends = mFacade->getFriends();
        for (size_t i = 0; i < 3; ++i) {
            friends[i]->releasePhoto();
            friends[i]->photoRequested = true;
        }
    }
    std::unique_ptr<TK::SpriteManager<TK::Sprite>> mSprites;
    std::unique_ptr<FacebookDataStreamer> mLoader;
};

}  // namespace

TEST_F(PictureLoaderTest, OfflineThereIsNothingToLoadAndTheLoaderIdles) {
    mFacade->getCurrentUser().setId(0);
    FacebookUser* first = mFacade->getFriends()[0];
    TK::Sprite* photo = first->photo;
    EXPECT_EQ(mLoader->processPass(FacebookDataStreamer::kReleasePass), 0);
    EXPECT_EQ(mLoader->processPass(FacebookDataStreamer::kLoadPass), 0);
    EXPECT_EQ(mLoader->runCycle(), FacebookDataStreamer::kIdleSleep);
    EXPECT_EQ(first->photo, photo);
    EXPECT_FALSE(mFacade->getCurrentUser().photoLoaded);
}

TEST_F(PictureLoaderTest, OnePhotoPerCycleFromTheEndOfTheList) {
    wantPhotos();
    PictureSource source({1, 2, 3, 100});
    auto& friends = mFacade->getFriends();
    // The player waits too: four users, served from the end; the player last.
    EXPECT_EQ(mLoader->processPass(FacebookDataStreamer::kLoadPass), 3);
    EXPECT_TRUE(friends[2]->photoLoaded);
    EXPECT_FALSE(friends[1]->photoLoaded);
    EXPECT_EQ(source.lastSize(), 64 * 1000 + 64);
    EXPECT_EQ(mLoader->processPass(FacebookDataStreamer::kLoadPass), 2);
    EXPECT_EQ(mLoader->processPass(FacebookDataStreamer::kLoadPass), 1);
    EXPECT_FALSE(mFacade->getCurrentUser().photoLoaded);
    EXPECT_EQ(mLoader->processPass(FacebookDataStreamer::kLoadPass), 0);
    EXPECT_TRUE(mFacade->getCurrentUser().photoLoaded);
    ASSERT_NE(friends[0]->photo, nullptr);
    EXPECT_TRUE(mSprites->owns(friends[0]->photo));
    // A photo no longer wanted is released by the release pass.
    friends[0]->photoRequested = false;
    mLoader->processPass(FacebookDataStreamer::kReleasePass);
    EXPECT_EQ(friends[0]->photo, nullptr);
    EXPECT_FALSE(friends[0]->photoLoaded);
}

TEST_F(PictureLoaderTest, AMissingPictureNeitherStarvesTheOthersNorSpins) {
    wantPhotos();
    // Friend 3 (the last waiting, which a pass takes first) never gets a picture.
    PictureSource source({1, 2, 100});
    auto& friends = mFacade->getFriends();
    unsigned sleep = mLoader->runCycle();
    EXPECT_TRUE(mLoader->lastFetchFailed());
    EXPECT_EQ(sleep, FacebookDataStreamer::kIdleSleep);  // a failed fetch is followed by a pause
    for (int cycle = 0; cycle < 3; ++cycle)
        mLoader->runCycle();
    EXPECT_TRUE(friends[0]->photoLoaded);
    EXPECT_TRUE(friends[1]->photoLoaded);
    EXPECT_TRUE(mFacade->getCurrentUser().photoLoaded);
    EXPECT_FALSE(friends[2]->photoLoaded);
    // From now on only friend 3 waits: every cycle sleeps, and it is tried again in every other
    // cycle (a round that tries it, then a round that finds everyone tried).
    const int before = source.calls();
    for (int cycle = 0; cycle < 6; ++cycle)
        EXPECT_EQ(mLoader->runCycle(), FacebookDataStreamer::kIdleSleep);
    EXPECT_EQ(source.calls() - before, 3);
}

TEST_F(PictureLoaderTest, AUserGoneDuringTheFetchGetsNoPhoto) {
    wantPhotos();
    const size_t sprites = mSprites->getSpriteCount();
    FacebookIntegrationWIN::setPictureSource([this](TK::Texture** out, uint64_t, int, int) {
        *out = &sharedTexture();
        mFacade->clearFriends();  // the session closed while the picture came
        return 0;
    });
    mLoader->processPass(FacebookDataStreamer::kLoadPass);
    FacebookIntegrationWIN::setPictureSource(nullptr);
    EXPECT_LE(mSprites->getSpriteCount(), sprites);
}

TEST_F(PictureLoaderTest, StartAndStopAgainAndAgain) {
    // Stop without start, and twice, does nothing.
    mLoader->stop();
    mLoader->stop();
    EXPECT_FALSE(mLoader->isRunning());
    wantPhotos();
    PictureSource source({1, 2, 3, 100});
    for (int round = 0; round < 40; ++round) {
        auto loader = std::make_unique<FacebookDataStreamer>();
        loader->start();
        loader->start();
        EXPECT_TRUE(loader->isRunning());
        if (round % 2)
            TK::Thread::sleep(1);
        loader->stop();
        EXPECT_FALSE(loader->isRunning());
        loader->start();  // a stopped loader stays stopped
        EXPECT_FALSE(loader->isRunning());
    }
    // A loader left running is stopped by its destructor.
    {
        FacebookDataStreamer loader;
        loader.start();
    }
    SUCCEED();
}

TEST_F(PictureLoaderTest, TheThreadLoadsWaitingPhotosWhileTheMainThreadReadsThem) {
    wantPhotos();
    PictureSource source({1, 2, 3, 100});
    mLoader->start();
    auto& friends = mFacade->getFriends();
    for (int i = 0; i < 2000; ++i) {
        bool all = true;
        {
            TK::ScopedLock playerLock(mFacade->getCurrentUser().getMutex());
            TK::ScopedLock friendsLock(mFacade->getFriendsMutex());
            for (size_t f = 0; f < 3; ++f) {
                TK::ScopedLock lock(friends[f]->getMutex());
                all = all && friends[f]->photoLoaded;
            }
        }
        if (all)
            break;
        TK::Thread::sleep(1);
    }
    mLoader->stop();
    for (size_t f = 0; f < 3; ++f)
        EXPECT_TRUE(friends[f]->photoLoaded) << f;
}

TEST(PictureLoaderShutdown, TheFacadeStopsTheLoaderBeforeItGoes) {
    auto* facade = new FacebookIntegration();
    facade->openSession();
    FacebookDataStreamer* loader = FacebookDataStreamer::getInstance();
    EXPECT_TRUE(loader->isRunning());
    delete facade;
    EXPECT_FALSE(loader->isRunning());
    EXPECT_TRUE(loader->isStopping());
    delete FacebookDataStreamer::instancePointer();
    delete FacebookMessageDispatcher::instancePointer();
}
