// The social layer in the whole application: the main mode hears the social messages from the
// application's creation, a session opened in the running game loads the friends and starts the
// picture loader, and the teardown stops the loader before the facade goes and while the engine's
// video streamer still runs; the video streamer goes after it, in the engine's release.
#include <gtest/gtest.h>

#include "GameApplicationFixture.h"
#include "PlatformConfig.h"
#include "facebook/FFIcon.h"
#include "modes/MainMode.h"
#include "sound_system/VideoSurfaceStreamer.h"

namespace gameapp {
namespace {

// Notes, when the application deletes it, whether its thread was still running and whether the
// engine's video streamer was still there.
struct WatchedLoader : FacebookDataStreamer {
    ~WatchedLoader() override {
        note(std::string("-FacebookDataStreamer ") + (isRunning() ? "running" : "stopped") + " video " +
             (TK::VideoSurfaceStreamer::instancePointer() ? "alive" : "gone"));
    }
};

}  // namespace

TEST_F(GameApplicationTest, ASessionInTheGameAndTheTeardownOrderOfTheLoaders) {
    start([] {
        new PlatformConfig();
        new FacebookMessageDispatcher();
        new WatchedLoader();
    });
    FacebookIntegration* social = FacebookIntegration::getInstance();
    FacebookMessageDispatcher* dispatcher = FacebookMessageDispatcher::getInstance();
    auto* mode = dynamic_cast<MainMode*>(GameProperties::getInstance()->getComponent("MainMode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(dispatcher->hasListener(mode)) << "registered at the application's creation";
    ASSERT_NE(app->getSocialIcon(), nullptr);
    EXPECT_TRUE(dispatcher->hasListener(app->getSocialIcon()));

    social->openSession();
    EXPECT_EQ(social->getFriends().size(), 29u);
    ASSERT_NE(social->getFriends()[0]->photo, nullptr) << "the portraits come from the bundled content";
    EXPECT_TRUE(FacebookDataStreamer::getInstance()->isRunning());
    // The session's end empties the profile's social entries (the main mode's part).
    GameProperties::getInstance()->getProfile()->getFriends().push_back(std::make_unique<ProfileFriend>(ProfileFriend{1, 0}));
    for (int i = 0; i < 5; ++i)
        frame(0.02);
    social->closeSession();
    EXPECT_TRUE(GameProperties::getInstance()->getProfile()->getFriends().empty());
    social->openSession();
    frame(0.02);

    journal.clear();
    app->release();
    Lines social_lines;
    for (const std::string& line : journal)
        if (line.find("FacebookDataStreamer") != std::string::npos || line.find("VideoSurfaceStreamer") != std::string::npos)
            social_lines.push_back(line);
    EXPECT_EQ(social_lines.front(), "-FacebookDataStreamer stopped video alive");
    EXPECT_EQ(FacebookIntegration::instancePointer(), nullptr);
    EXPECT_EQ(TK::VideoSurfaceStreamer::instancePointer(), nullptr);
    SDL_DestroyWindow(window);
    delete app;
    app = nullptr;
    delete PlatformConfig::instancePointer();
}

}  // namespace gameapp
