// The game application: what create makes, the order of a frame's work, the time-step limit, the
// orientation change, the loading hooks, the cursor and the order of the teardown. Services the
// game does not have yet stand in as recording fakes.
#include "GameApplicationFixture.h"
#include "states/MovieState.h"

using namespace gameapp;

namespace {

// Runs the application twice in one test. Both runs share the temporary XDG_DATA_HOME set by
// SetUp, so the second can read what the first one's teardown wrote.
TEST_F(GameApplicationTest, CreateMakesTheGamesServicesAndCountsTheStart) {
    start();
    EXPECT_NE(FacebookIntegration::instancePointer(), nullptr);
    EXPECT_NE(TutorialList::instancePointer(), nullptr);
    EXPECT_NE(GameProperties::instancePointer(), nullptr);
    EXPECT_EQ(GameStateManager::instancePointer(), app->getStateManager());
    EXPECT_NE(ChipManager::instancePointer(), nullptr);
    EXPECT_NE(FacebookDataSaver::instancePointer(), nullptr);
    EXPECT_NE(ProgressSaver::instancePointer(), nullptr);
    EXPECT_NE(RemoteStorage::instancePointer(), nullptr);
    EXPECT_NE(OptionsWindow::instancePointer(), nullptr);
    EXPECT_NE(BuyValutaWindowSingleton::instancePointer(), nullptr);
    EXPECT_NE(Store::instancePointer(), nullptr);
    EXPECT_NE(DialogWindowManager::instancePointer(), nullptr);
    EXPECT_NE(UserDataSerializer::instancePointer(), nullptr);
    EXPECT_NE(MarketingTools::instancePointer(), nullptr);
    EXPECT_NE(app->getLoadingScene(), nullptr) << "loading_scene_xml";
    EXPECT_NE(app->getCursorSprite(), nullptr) << "s_cursor of other_sprites";
    EXPECT_NE(app->getSocialIcon(), nullptr);
    // The save folder is new for this test, so no earlier profile can raise the count above 1.
    EXPECT_EQ(GameProperties::getInstance()->getProfile()->getStartCount(), 1u);
    EXPECT_FALSE(app->isShowingDebugInfo());
    EXPECT_FALSE(app->isSlowMode());
    frame(0.016);

    // Same order as TearDown: release while the device's window still exists, then destroy the
    // window, then delete the application.
    app->release();
    EXPECT_EQ(GameStateManager::instancePointer(), nullptr);
    EXPECT_EQ(GameProperties::instancePointer(), nullptr);
    EXPECT_EQ(TutorialList::instancePointer(), nullptr);
    EXPECT_EQ(MarketingTools::instancePointer(), nullptr);
    EXPECT_EQ(Store::instancePointer(), nullptr);
    SDL_DestroyWindow(window);
    delete app;
    // TearDown releases and deletes any non-null app, so the pointer must not outlive its object.
    app = nullptr;

    // The teardown saved the profile: the next start reads it and counts on.
    start();
    EXPECT_EQ(GameProperties::getInstance()->getProfile()->getStartCount(), 2u);
}

TEST_F(GameApplicationTest, TheGameStartsOnItsBundledLogos) {
    // The store and the marketing hook exist from the application's construction on.
    app = new GameApplication();
    EXPECT_NE(Store::instancePointer(), nullptr);
    EXPECT_NE(MarketingTools::instancePointer(), nullptr);
    // Only the constructor has run here, without start(), so there is no window to destroy between
    // release and delete.
    app->release();
    delete app;
    app = nullptr;

    start();
    IGameState* current = app->getStateManager()->getCurrentState();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->getName(), "LogoGameState");
    ASSERT_TRUE(current->isInitialised());
    // The cast is sound only because the ASSERT on the name above ends the test for any other
    // state.
    auto* logos = static_cast<LogoGameState*>(current);
    ASSERT_EQ(logos->getLogoCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_NE(logos->getLogo(i).sprite, nullptr) << i;
    EXPECT_NE(MovieState::registered(), nullptr);
    // Each step equals the frame limit of 0.033 s, so none of it is cut: 15 x 0.033 = 0.495 s
    // reaches the fade. Fewer, longer frames would lose time to the limit.
    for (int i = 0; i < 15; ++i)
        frame(0.033);
    EXPECT_NEAR(app->getRenderSystem()->getFadeLevel(), 0.495f, 1e-3f) << "half faded in after 0.495 s";
}

TEST_F(GameApplicationTest, AFrameRunsDialogsStatesAndTutorialsInOrderWithTheStepLimited) {
    // The fakes are created before start() so that create finds them in place. The application's
    // teardown deletes them, which is why no pointer is kept.
    new FakeDialogs();
    new FakeTutorials();
    start();
    enterFakeState();
    // Drops what start-up and entering the state noted, so the comparison covers the two frames
    // alone.
    journal.clear();
    frame(0.05);
    frame(0.02);
    // The steps are compared as text printed with %g, whose six digits hide float rounding and the
    // clock's whole ticks. The 0.05 s frame is cut to 0.033, while the 0.02 s frame passes
    // unchanged.
    EXPECT_EQ(journal, (Lines{"dialogs 0.033", "state 0.033", "tutorials 0.033", "state render",  //
                              "dialogs 0.02", "state 0.02", "tutorials 0.02", "state render"}));
    journal.clear();
    frame(0.5);  // the engine clamps to 0.1 first
    EXPECT_EQ(journal, (Lines{"dialogs 0.033", "state 0.033", "tutorials 0.033", "state render"}));

    struct Case {
        float in, out;
    };
    // Compared exactly, not nearly: a step over the limit must become the very float 0.033f, and
    // one at or below it, zero included, must come back untouched.
    for (const Case& c : {Case{0.05f, 0.033f}, Case{0.02f, 0.02f}, Case{0.033f, 0.033f}, Case{0.0f, 0.0f}})
        EXPECT_EQ(GameApplication::limitTimeStep(c.in), c.out) << c.in;
}

TEST_F(GameApplicationTest, TurningTheScreenTellsStatesDialogsAndTutorialsOnce) {
    new FakeDialogs();
    new FakeTutorials();
    start();
    enterFakeState();
    EXPECT_EQ(app->getPortrait(), 0);
    // Selecting the platform notifies nobody by itself; the change is picked up by the next frame,
    // after its updates and before its render.
    TK::ConfigManager::getInstance()->selectPlatform("pc_portrait");
    journal.clear();
    frame(0.02);
    EXPECT_EQ(journal, (Lines{"dialogs 0.02", "state 0.02", "tutorials 0.02", "state orientation 1",
                              "dialogs refresh", "tutorial event 2", "state render"}));
    EXPECT_EQ(app->getPortrait(), 1);
    EXPECT_EQ(app->getStateManager()->getPortrait(), 1);
    journal.clear();
    frame(0.02);
    // With the orientation unchanged, a second frame must not repeat the three notices.
    EXPECT_EQ(journal, (Lines{"dialogs 0.02", "state 0.02", "tutorials 0.02", "state render"}));
    TK::ConfigManager::getInstance()->selectPlatform("pc");
}

TEST_F(GameApplicationTest, WhileAJobRunsOnlyTheLoadingSceneMovesAndShows) {
    new FakeDialogs();
    start();
    enterFakeState();
    frame(0.02);
    // The job's thread reads this local through a pointer, so the job has to finish before the
    // test returns; the wait after the gate opens is there for that.
    std::atomic<bool> gate{false};
    TK::Job* job = TK::JobManager::getInstance()->createJob(new WaitingTask(&gate));
    job->start();
    journal.clear();
    Quads quads;
    // The device keeps the address of the local quads, so the observer is removed right after the
    // frame.
    TK::RenderSystem::setDrawObserver(&Quads::observe, &quads);
    frame(0.02);
    TK::RenderSystem::setDrawObserver(nullptr, nullptr);
    EXPECT_TRUE(journal.empty()) << "no dialog, state or tutorial work while loading";
    // The backdrop and the eight dots of the spinner around the middle of the 1280 x 720 frame.
    int nearMiddle = 0;
    // Each comparison adds 0 or 1. A quad's top-left corner at (600, 300) is 40 and 60 away and
    // counts; one at (0, 0) is 640 away and does not.
    for (const auto& c : quads.corners)
        nearMiddle += std::abs(c.x - 640.0f) < 80.0f && std::abs(c.y - 360.0f) < 80.0f;
    EXPECT_EQ(nearMiddle, 8);
    gate = true;
    // Polls up to 5000 times with a 1 ms sleep, so a job that never ends cannot hang the test
    // here.
    for (int i = 0; i < 5000 && job->isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    frame(0.02);
    frame(0.02);
    // Searches instead of comparing the whole journal, so the state's update may resume in either
    // of the two frames.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "state 0.02"), journal.end());
}

TEST_F(GameApplicationTest, TheCursorIsDrawnAtTheMouseOnlyWhileTheProfileWantsIt) {
    start();
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    struct Case {
        uint8_t gameCursor;
        size_t quads;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 0}}) {
        profile->setGameCursor(c.gameCursor);
        Quads quads;
        TK::RenderSystem::setDrawObserver(&Quads::observe, &quads);
        // Called directly instead of through a frame, so the cursor's quad is the only one the
        // observer can see.
        app->drawCursor(2.0f);
        TK::RenderSystem::setDrawObserver(nullptr, nullptr);
        EXPECT_EQ(quads.corners.size(), c.quads) << int(c.gameCursor);
    }
    frame(0.02);
    EXPECT_EQ(app->getWindowInfo()->gameCursor, 0) << "each frame applies the profile's setting";
}

TEST_F(GameApplicationTest, TeardownDeletesTheServicesInItsOrder) {
    // Made before the application, which keeps them.
    new Deleted<Store>("Store");
    new FakeDialogs();
    new Deleted<UserDataSerializer>("UserDataSerializer");
    new Deleted<MarketingTools>("MarketingTools");
    // These are made after the application's constructor but before create, which would otherwise
    // make its own. The store and marketing fakes above come earlier because the constructor
    // already provides those two.
    start([] {
        new Deleted<FacebookIntegration>("FacebookIntegration");
        new FakeTutorials();
        new Deleted<ChipManager>("ChipManager");
        new Deleted<FacebookDataSaver>("FacebookDataSaver");
        new Deleted<ProgressSaver>("ProgressSaver");
        new Deleted<RemoteStorage>("RemoteStorage");
        new Deleted<OptionsWindow>("OptionsWindow");
        new Deleted<BuyValutaWindowSingleton>("BuyValutaWindowSingleton");
        new Deleted<FacebookDataStreamer>("FacebookDataStreamer");
        new Deleted<FacebookMessageDispatcher>("FacebookMessageDispatcher");
    });
    frame(0.02);
    journal.clear();
    app->destroy();
    Lines deletions;
    // Deleted's destructor writes a leading '-', which separates deletions from the frame and
    // state lines in the same journal.
    for (const std::string& line : journal)
        if (line[0] == '-')
            deletions.push_back(line);
    // Comparing whole lists catches a missing or repeated deletion as well as a wrong order.
    EXPECT_EQ(deletions,
              (Lines{"-ProgressSaver", "-RemoteStorage", "-ChipManager", "-FacebookIntegration", "-Store",
                     "-FacebookDataSaver", "-OptionsWindow", "-BuyValutaWindowSingleton", "-DialogWindowManager",
                     "-UserDataSerializer", "-FacebookDataStreamer", "-FacebookMessageDispatcher", "-TutorialList",
                     "-MarketingTools"}));
    // GameProperties is not a fake and leaves no journal line, so its deletion is checked through
    // the instance pointer.
    EXPECT_EQ(GameProperties::instancePointer(), nullptr) << "deleted first, after the save";
}

TEST(GameApplicationLookups, TargetsAndBoosters) {
    struct Case {
        int type;
        const char* name;
        const char* sprite;
    };
    // Types 1 and 4 share the walls entry, and values outside the table's 1 to 6, here 0 and -3,
    // fall back to it too.
    const Case cases[] = {
        {1, "WALLS_TARGET", "s_walls_ui_p_psd"},         {2, "TILES_TARGET", "s_tiles_ui_p_psd"},
        {3, "FALLING_TARGET", "s_falling_ui_p_psd"},     {4, "WALLS_TARGET", "s_walls_ui_p_psd"},
        {5, "STRONG_WALLS_TARGET", "s_strong_wall_ui_p_psd"}, {6, "CHIP_UP_TARGET", "s_chip_up_ui_p_psd"},
        {0, "WALLS_TARGET", "s_walls_ui_p_psd"},         {-3, "WALLS_TARGET", "s_walls_ui_p_psd"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(targetTypeName(c.type), c.name) << c.type;
        EXPECT_STREQ(targetTypeSprite(c.type), c.sprite) << c.type;
    }
    // Unlike target types, these booster numbers have no fallback: the result is null, which a
    // caller must be ready for.
    EXPECT_EQ(boosterSprite(5), nullptr);
    EXPECT_EQ(boosterSprite(-1), nullptr);
}

}  // namespace
