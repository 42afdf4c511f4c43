// The game ended at a bad moment, with a window of the map up (its window closed, as a termination
// signal closes it), keeps what the player was owed: the daily reward shown but not taken is
// offered again at the next start, and paid once.
#include "MainWindow.h"
#include "MapTestSupport.h"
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

}  // namespace
