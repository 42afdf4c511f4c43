// A save that fails is not shown as a success: with the save folder made unwritable on the map
// (its place taken by a regular file, which stops every user, root included), a purchase goes
// through, the player is told once on screen that the progress could not be saved, and the exit
// question no longer says it is saved until a save works again. A refused profile that cannot be
// moved aside makes every save of it fail the same way; and a reward paid in several currencies
// reaches the file in one save.
#include <filesystem>

#include "MapTestSupport.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/SaveFailedWindow.h"
#include "saves/SaveTestSupport.h"
#include "support/FileRights.h"

using namespace maptest;
using savetest::bytesOf;

namespace {

namespace fs = std::filesystem;

class FailedSave : public MapApplication {
public:
    void TearDown() override {
        unblockSaveFolder();
        MapApplication::TearDown();
    }
    // The save folder's place taken by a regular file: no save file can be made there.
    void blockSaveFolder() {
        folder = saveFolder();
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        ASSERT_FALSE(folder.empty());
        fs::rename(folder, folder + ".aside");
        testsupport::writeFile(folder, std::string("not a folder"));
    }
    void unblockSaveFolder() {
        if (folder.empty())
            return;
        fs::remove(folder);
        fs::rename(folder + ".aside", folder);
        folder.clear();
    }
    // The first star offer of the shop, bought with its row's button.
    void buyAStar() {
        BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
        ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnBuyStars"));
        ASSERT_TRUE(until(shop, DialogWindow::SHOWN));
        ASSERT_FALSE(shop->getRows().empty());
        AE::ISceneNode* buy = shop->getRows()[0]->getItem()->getNode()->findNode("#btn:purchaseItem");
        ASSERT_NE(buy, nullptr);
        const TK::Point at = toWindow(buy->getWorldPosition() + buy->getSize() * 0.5f);
        clickAt(at.x, at.y);
        steps(2);
    }
    void closeShop() {
        BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
        if (shop->getState() == DialogWindow::SHOWN) {
            ASSERT_NO_FATAL_FAILURE(clickWidget(shop->getWidget(), "btnClose"));
        }
        ASSERT_TRUE(until(shop, DialogWindow::HIDDEN));
    }
    // The exit question opened from the menu's button: its text key, and its text drawn.
    void askExit(std::string* key, testsupport::DrawnRect* drawn) {
        ConfirmWindow* question = menu()->getExitWindow();
        ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnExit"));
        ASSERT_TRUE(until(question, DialogWindow::SHOWN));
        auto* text = dynamic_cast<AE::TextSceneNode*>(question->getScene()->findNode("text"));
        ASSERT_NE(text, nullptr);
        key->clear();
        for (char16_t c : text->getText())
            *key += char(c);
        *drawn = drawnRect(text);
        ASSERT_NO_FATAL_FAILURE(clickWidget(question->getWidget(), "btnReject"));
        ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
    }
    int failedSaveLines() { return logged ? logged->count("ERROR: Failed to create save file") : 0; }
    // The saves of the profile file that failed, by their error lines.
    int failedProfileSaves() {
        int failed = 0;
        for (const std::string& line : logged ? logged->lines() : std::vector<std::string>())
            failed += line.rfind("ERROR:", 0) == 0 && line.find("/profile_0.dat") != std::string::npos;
        return failed;
    }
    // The times the message is shown in that many frames.
    int showingsIn(int frames) {
        SaveFailedWindow* notice = app->getSaveFailedWindow();
        int showings = 0;
        bool up = notice->getState() != DialogWindow::HIDDEN;
        for (int i = 0; i < frames; ++i) {
            step();
            const bool nowUp = notice->getState() != DialogWindow::HIDDEN;
            showings += nowUp && !up;
            up = nowUp;
        }
        return showings;
    }

    std::string folder;
};

TEST_F(FailedSave, APurchaseThatCannotBeSavedIsToldOnceAndTheExitQuestionSaysSo) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->setSilver(2000);
    SaveFailedWindow* notice = app->getSaveFailedWindow();
    ASSERT_NE(notice, nullptr);
    steps(5);
    EXPECT_EQ(notice->getState(), DialogWindow::HIDDEN) << "saving works";

    ASSERT_NO_FATAL_FAILURE(blockSaveFolder());
    const int32_t stars = profile->getTotalStars();
    ASSERT_NO_FATAL_FAILURE(buyAStar());
    EXPECT_EQ(profile->getTotalStars(), stars + 1) << "the purchase went through";
    EXPECT_GE(failedSaveLines(), 1);
    EXPECT_TRUE(GameProperties::getInstance()->hasLastSaveFailed());
    ASSERT_TRUE(until(notice, DialogWindow::SHOWN)) << "the player is told";
    // The message is drawn over the shop: its panel, and its title and text inside it.
    const testsupport::DrawnRect panel = drawnRect(notice->getScene()->findNode("panel"));
    const testsupport::DrawnRect title = drawnRect(notice->getScene()->findNode("title"));
    const testsupport::DrawnRect text = drawnRect(notice->getScene()->findNode("text"));
    EXPECT_FALSE(title.empty());
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(panel.holds(title)) << panel.text() << " " << title.text();
    EXPECT_TRUE(panel.holds(text)) << panel.text() << " " << text.text();
    ASSERT_NO_FATAL_FAILURE(clickWidget(notice->getWidget(), "btnClose"));
    ASSERT_TRUE(until(notice, DialogWindow::HIDDEN));

    // Once: a second purchase fails to save as well, and the game goes on without a second message.
    const int failures = failedSaveLines();
    ASSERT_NO_FATAL_FAILURE(buyAStar());
    EXPECT_EQ(profile->getTotalStars(), stars + 2);
    EXPECT_GT(failedSaveLines(), failures);
    steps(30);
    EXPECT_EQ(notice->getState(), DialogWindow::HIDDEN);
    ASSERT_NO_FATAL_FAILURE(closeShop());
    EXPECT_EQ(currentState(), MainModeMapState::kName);

    // The exit question does not say the progress is saved.
    states()->setState(MainMenu::kName);
    ASSERT_TRUE(untilMenuShown());
    std::string unsavedKey, savedKey;
    testsupport::DrawnRect unsavedText, savedText;
    ASSERT_NO_FATAL_FAILURE(askExit(&unsavedKey, &unsavedText));
    EXPECT_EQ(unsavedKey, "EXIT_QUESTION_TEXT_UNSAVED");
    EXPECT_FALSE(unsavedText.empty());

    // The folder is back; the options' accept saves, and the question says so again.
    unblockSaveFolder();
    OptionsWindow* options = OptionsWindow::getInstance();
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnOptions"));
    ASSERT_TRUE(until(options, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(options->getWidget(), "btnAccept"));
    ASSERT_TRUE(until(options, DialogWindow::HIDDEN));
    EXPECT_FALSE(GameProperties::getInstance()->hasLastSaveFailed());
    ASSERT_NO_FATAL_FAILURE(askExit(&savedKey, &savedText));
    EXPECT_EQ(savedKey, "EXIT_QUESTION_TEXT");
    EXPECT_FALSE(savedText.empty());
    EXPECT_EQ(notice->getState(), DialogWindow::HIDDEN);
}

// A profile refused at the start that its saves cannot move aside (the save folder cannot be
// written while the game runs) keeps its bytes through the run: no save replaces it, the exit save
// included, and the player is told once that the progress is not saved.
TEST_F(FailedSave, ARefusedProfileThatCannotBeMovedAsideIsKeptAndToldOnce) {
    testsupport::OrdinaryFileRights rights;
    if (!rights.ok())
        GTEST_SKIP() << "run as root whose capabilities could not be lowered, this test needs a folder that "
                        "cannot be written";
    // A game played before left its profile; then a bit of it flipped.
    ASSERT_NO_FATAL_FAILURE(toMap());
    closeGame();
    const std::string path = saveFolder() + "profile_0.dat";
    std::vector<uint8_t> damaged = bytesOf(path);
    ASSERT_GT(damaged.size(), 100u);
    damaged[damaged.size() / 2] ^= 0x10;
    testsupport::writeFile(path, damaged);

    fs::permissions(saveFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    EXPECT_EQ(bytesOf(path), damaged);
    SaveFailedWindow* notice = app->getSaveFailedWindow();
    ASSERT_TRUE(until(map()->getDailyRewardWindow(), DialogWindow::SHOWN)) << "a fresh profile's first day";
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    EXPECT_GE(failedProfileSaves(), 1);
    EXPECT_GE(logged->count("/Zolvey/Mirathos/profile_0.dat"), 1) << "the folder and the name joined by one slash";
    EXPECT_EQ(bytesOf(path), damaged);
    ASSERT_TRUE(until(notice, DialogWindow::SHOWN)) << "the player is told";
    ASSERT_NO_FATAL_FAILURE(clickWidget(notice->getWidget(), "btnClose"));
    ASSERT_TRUE(until(notice, DialogWindow::HIDDEN));

    // More saves: each fails, and the player is not told again.
    const int failures = failedProfileSaves();
    GameProperties::getInstance()->getProfile()->setSilver(2000);
    ASSERT_NO_FATAL_FAILURE(buyAStar());
    EXPECT_GT(failedProfileSaves(), failures);
    EXPECT_EQ(notice->getState(), DialogWindow::HIDDEN);
    ASSERT_NO_FATAL_FAILURE(closeShop());
    EXPECT_EQ(showingsIn(30), 0);
    EXPECT_EQ(bytesOf(path), damaged);

    closeGame();
    fs::permissions(saveFolder(), fs::perms::owner_all);
    EXPECT_EQ(bytesOf(path), damaged) << "the exit save left it";
    EXPECT_FALSE(fs::exists(path + ".damaged"));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// The fifth day's reward (silver and gold) is paid with its day in one save of the profile: an
// end of the game at any point keeps the day with its whole reward, or neither.
TEST_F(FailedSave, TheFifthDaysRewardIsPaidWithItsDayInOneSave) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->setDailyRewardDay(uint64_t(noonOf(19999)));
    profile->setDailyRewardCount(4);
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_TRUE(until(map()->getDailyRewardWindow(), DialogWindow::SHOWN));
    const int32_t silver = profile->getSilver();
    const int32_t gold = profile->getGold();

    // Saves are counted by their failures.
    ASSERT_NO_FATAL_FAILURE(blockSaveFolder());
    const int failures = failedProfileSaves();
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    EXPECT_EQ(profile->getDailyRewardCount(), 5u);
    EXPECT_EQ(profile->getSilver(), silver + 250);
    EXPECT_EQ(profile->getGold(), gold + 5);
    EXPECT_EQ(failedProfileSaves() - failures, 1) << ::testing::PrintToString(logged->lines());
}

}  // namespace
