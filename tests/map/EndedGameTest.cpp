// The game ended at a bad moment, with a window of the map or the menu up (its window closed, as a
// termination signal closes it), keeps what the player was owed and drops what they did not
// accept: the daily reward shown but not taken is offered again at the next start, and paid once;
// volumes dragged in a menu left open are not kept.
#include <cstdio>
#include <cstdlib>

#include "GameEntry.h"
#include "MainWindow.h"
#include "MapTestSupport.h"
#include "SaveFile.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "sound_system/SoundManager.h"
#include "store/Store.h"

using namespace maptest;

namespace {

class EndedGame : public MapApplication {
public:
    // The window's close event, then the program's end after its loop; startGame() is the next
    // start.
    void endGame() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        TK::shell::dispatchEvent(TK::platform::translateEvent(quit));
        EXPECT_TRUE(TK::shell::isQuitPosted());
        closeGame();
        TK::shell::clearQuitPosted();
    }
    static PlayerProfile* profile() { return GameProperties::getInstance()->getProfile(); }
    static int32_t dailySilver(int day) {
        int32_t silver = 0;
        for (const Reward& reward : Store::getInstance()->everydayReward(day))
            silver += reward.currency == Store::kSilver ? reward.amount : 0;
        return silver;
    }
    // The next start's map, with the daily reward window's state once the map has settled.
    void restartToMap() {
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        ASSERT_NO_FATAL_FAILURE(menuToMap());
        steps(10);
    }
    // The bar dragged by its thumb from where it stands to share of its track.
    void dragBar(ScrollBar& bar, float share) {
        const TK::Vector2<float> origin = bar.getRoot()->getWorldPosition();
        dragFromTo(origin + TK::Vector2<float>(300.0f * bar.getValue(), 0.0f),
                   origin + TK::Vector2<float>(300.0f * share, 0.0f));
    }
};

TEST_F(EndedGame, ADailyRewardShownWhenTheGameEndsIsOwedAtTheNextStartAndPaidOnce) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_TRUE(until(map()->getDailyRewardWindow(), DialogWindow::SHOWN));
    const int32_t silver = profile()->getSilver();
    ASSERT_GT(dailySilver(1), 0);
    endGame();

    // The same day: the reward is owed, shown again and paid when taken.
    ASSERT_NO_FATAL_FAILURE(restartToMap());
    EXPECT_TRUE(map()->isDailyRewardDue()) << "the reward of the day is owed";
    EXPECT_EQ(profile()->getSilver(), silver) << "and not paid before it is taken";
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    EXPECT_EQ(profile()->getSilver(), silver + dailySilver(1));
    endGame();

    ASSERT_NO_FATAL_FAILURE(restartToMap());
    EXPECT_FALSE(map()->isDailyRewardDue()) << "taken once, not again that day";
    EXPECT_EQ(map()->getDailyRewardWindow()->getState(), DialogWindow::HIDDEN);
    EXPECT_EQ(profile()->getSilver(), silver + dailySilver(1));
    endGame();

    // The next day's reward, ended while it shows, is owed with the run it makes: the second day.
    gCalendar = noonOf(20001);
    ASSERT_NO_FATAL_FAILURE(restartToMap());
    ASSERT_TRUE(until(map()->getDailyRewardWindow(), DialogWindow::SHOWN));
    endGame();
    ASSERT_NO_FATAL_FAILURE(restartToMap());
    EXPECT_TRUE(map()->isDailyRewardDue());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    EXPECT_EQ(profile()->getDailyRewardCount(), 2u);
    EXPECT_EQ(profile()->getSilver(), silver + dailySilver(1) + dailySilver(2));
    expectNoLoggedError();
}

// Options from the main menu and the map's menu: both bars dragged to the left with the pointer,
// then the game ends with the window open. The next start plays at the accepted volumes, as the
// window's close would have left them; accepted, the dragged volumes are kept.
TEST_F(EndedGame, VolumesDraggedInAMenuLeftOpenAreNotKept) {
    const auto openOptions = [this](DialogWindow** window, VolumeBars** bars) {
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        OptionsWindow* options = OptionsWindow::getInstance();
        ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnOptions"));
        *window = options;
        *bars = &options->getBars();
    };
    const auto openMapMenu = [this](DialogWindow** window, VolumeBars** bars) {
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        ASSERT_NO_FATAL_FAILURE(menuToMap());
        if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
            ASSERT_NO_FATAL_FAILURE(takeDailyReward());
        }
        ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
        *window = map()->getMapMenu();
        *bars = &map()->getMapMenu()->getBars();
    };
    struct Opening {
        const char* what;
        std::function<void(DialogWindow**, VolumeBars**)> open;
    };
    const Opening openings[] = {{"options", openOptions}, {"map menu", openMapMenu}};
    for (const Opening& opening : openings)
        for (const bool accept : {false, true}) {
            SCOPED_TRACE(std::string(opening.what) + (accept ? ", accepted" : ", left open"));
            DialogWindow* window = nullptr;
            VolumeBars* bars = nullptr;
            ASSERT_NO_FATAL_FAILURE(opening.open(&window, &bars));
            ASSERT_TRUE(until(window, DialogWindow::SHOWN));
            const float sound = profile()->getEffectsVolume();
            const float music = profile()->getMusicVolume();
            ASSERT_GT(sound, 0.5f);
            ASSERT_GT(music, 0.5f);
            dragBar(bars->getSoundBar(), 0.067f);
            dragBar(bars->getMusicBar(), 0.067f);
            ASSERT_NEAR(profile()->getEffectsVolume(), 0.067f, 0.02f) << "the drag reached the bar";
            ASSERT_NEAR(profile()->getMusicVolume(), 0.067f, 0.02f);
            if (accept) {
                ASSERT_NO_FATAL_FAILURE(clickWidget(window->getWidget(), "btnAccept"));
                ASSERT_TRUE(until(window, DialogWindow::HIDDEN));
            }
            endGame();

            startGame();
            const float keptSound = accept ? 0.067f : sound;
            const float keptMusic = accept ? 0.067f : music;
            EXPECT_NEAR(profile()->getEffectsVolume(), keptSound, 0.02f);
            EXPECT_NEAR(profile()->getMusicVolume(), keptMusic, 0.02f);
            steps(2);
            EXPECT_NEAR(TK::SoundManager::getInstance()->getGroupVolume(0), keptSound, 0.02f) << "played at";
            EXPECT_NEAR(TK::SoundManager::getInstance()->getGroupVolume(1), keptMusic, 0.02f);
            // Back to the volumes of a new profile for the next case.
            profile()->setSoundVolume(0.8f);
            profile()->setMusicVolume(0.8f);
            ASSERT_TRUE(GameProperties::getInstance()->saveProfile());
            closeGame();
        }
}

// Set while the menu's Exit is accepted below: a program that ended there, on the spot, would
// otherwise leave the run as if it had passed.
bool gAcceptingExit = false;

void endedInsideTheExit() {
    if (!gAcceptingExit)
        return;
    std::fputs("FAILED: the program ended inside the main menu's Exit, before its window was closed\n", stderr);
    std::_Exit(1);
}

// The main menu's Exit, accepted, ends the game as closing its window does: the window's destroy
// writes the social data file (empty), and the main loop is told to end; the program's end then
// releases the game, which saves the profile.
TEST_F(EndedGame, TheMenusExitClosesTheWindowAndWritesTheSocialData) {
    static const bool registered = std::atexit(endedInsideTheExit) == 0;
    ASSERT_TRUE(registered);
    MainMenu::setExitHandler(nullptr);
    TK::shell::setDestroyCallback(makeProgramHooks().onWindowDestroy);
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    const std::string social = saveFolder() + "facebook_data.dat";
    ASSERT_FALSE(std::filesystem::exists(social));

    ConfirmWindow* question = menu()->getExitWindow();
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnExit"));
    ASSERT_TRUE(until(question, DialogWindow::SHOWN));
    gAcceptingExit = true;
    ASSERT_NO_FATAL_FAILURE(clickWidget(question->getWidget(), "btnAccept"));
    ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
    steps(2);
    gAcceptingExit = false;
    EXPECT_TRUE(TK::shell::isQuitPosted());
    std::vector<uint8_t> data;
    EXPECT_TRUE(readSaveFileDataFrom(saveFolder(), "facebook_data.dat", saveVersionWord(), data));
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0}));

    closeGame();
    TK::shell::clearQuitPosted();
    TK::shell::setDestroyCallback(nullptr);
    EXPECT_TRUE(std::filesystem::exists(saveFolder() + "profile_0.dat"));
}

}  // namespace
