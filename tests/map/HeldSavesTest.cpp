// A start that could not read a save file for a failure of the moment holds every save of the run.
// The player learns it on the main menu, before anything is played, and nothing the game says
// afterwards claims the progress is saved: the exit question says it is not, and the failed saves
// that follow raise no other message. The save folder is left byte for byte as it was.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "MapTestSupport.h"
#include "OpenFault.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/OptionsWindow.h"
#include "dialogs/SaveFailedWindow.h"
#include "saves/SaveTestSupport.h"

using namespace maptest;

namespace {

namespace fs = std::filesystem;

class HeldSaves : public MapApplication {
public:
    // The text key a scene's text node shows.
    static std::string keyOf(AE::ISceneNode* scene) {
        auto* text = dynamic_cast<AE::TextSceneNode*>(scene ? scene->findNode("text") : nullptr);
        std::string key;
        if (text)
            for (char16_t c : text->getText())
                key += char(c);
        return key;
    }
    // The notice stays hidden through the next frames.
    void expectNoNotice(SaveFailedWindow* notice) {
        for (int i = 0; i < 30; ++i) {
            step();
            ASSERT_EQ(notice->getState(), DialogWindow::HIDDEN) << "frame " << i;
        }
    }
    // The main menu's exit question, asked and answered No: the text key it showed.
    std::string exitQuestionKey() {
        ConfirmWindow* question = menu()->getExitWindow();
        clickWidget(menu()->getMenuWidget(), "btnExit");
        EXPECT_TRUE(until(question, DialogWindow::SHOWN));
        const std::string key = keyOf(question->getScene());
        clickWidget(question->getWidget(), "btnReject");
        EXPECT_TRUE(until(question, DialogWindow::HIDDEN));
        return key;
    }
    // Every file of the save folder with its bytes.
    std::map<std::string, std::vector<uint8_t>> saveFiles() const {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(saveFolder()))
            files[entry.path().filename().string()] = savetest::bytesOf(entry.path().string());
        return files;
    }
};

}  // namespace

TEST_F(HeldSaves, TheMainMenuSaysSoBeforeAnyPlayAndNothingClaimsTheProgressIsSaved) {
    struct Held {
        const char* what;
        const char* file;
        int error;
    };
    const Held helds[] = {
        {"the pointer, an input/output error", "last_profile.dat", EIO},
        {"the profile, too many open files", "profile_0.dat", EMFILE},
    };
    // A save folder of each row's own: a run's held folders are known by their names.
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    int row = 0;
    for (const Held& held : helds) {
        SCOPED_TRACE(held.what);
        setenv("XDG_DATA_HOME", (dataHome + "/" + std::to_string(row++)).c_str(), 1);
        // A game played before left its files.
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        closeGame();
        const auto before = saveFiles();
        ASSERT_TRUE(before.count("last_profile.dat") && before.count("profile_0.dat"));

        OpenFault fault(held.file, held.error, 1);
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        EXPECT_EQ(fault.failed(), 1);
        ASSERT_TRUE(GameProperties::getInstance()->areSavesHeld());
        // Told on the main menu, with nothing played yet.
        SaveFailedWindow* notice = app->getSaveFailedWindow();
        ASSERT_TRUE(until(notice, DialogWindow::SHOWN)) << "the player is told at the main menu";
        EXPECT_EQ(currentState(), MainMenu::kName);
        EXPECT_EQ(keyOf(notice->getScene()), SaveFailedWindow::kHeldText);
        const testsupport::DrawnRect panel = drawnRect(notice->getScene()->findNode("panel"));
        const testsupport::DrawnRect text = drawnRect(notice->getScene()->findNode("text"));
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(panel.holds(text)) << panel.text() << " " << text.text();
        ASSERT_NO_FATAL_FAILURE(clickWidget(notice->getWidget(), "btnClose"));
        ASSERT_TRUE(until(notice, DialogWindow::HIDDEN));

        // Before any save has been tried, the exit question already says the progress is not saved.
        ASSERT_FALSE(GameProperties::getInstance()->hasLastSaveFailed());
        EXPECT_EQ(exitQuestionKey(), "EXIT_QUESTION_TEXT_UNSAVED");

        // The options' accept saves, which fails; no second message.
        OptionsWindow* options = OptionsWindow::getInstance();
        ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnOptions"));
        ASSERT_TRUE(until(options, DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(clickWidget(options->getWidget(), "btnAccept"));
        ASSERT_TRUE(until(options, DialogWindow::HIDDEN));
        ASSERT_NO_FATAL_FAILURE(expectNoNotice(notice));

        // Nor after the failed save.
        EXPECT_EQ(exitQuestionKey(), "EXIT_QUESTION_TEXT_UNSAVED");

        closeGame();
        EXPECT_EQ(saveFiles(), before) << "the exit save wrote nothing";
    }
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

// A run whose saves work says nothing at the main menu, and its exit question says it is saved.
TEST_F(HeldSaves, AStartThatReadsItsFilesIsNotHeld) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    closeGame();
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    EXPECT_FALSE(GameProperties::getInstance()->areSavesHeld());
    SaveFailedWindow* notice = app->getSaveFailedWindow();
    ASSERT_NO_FATAL_FAILURE(expectNoNotice(notice));
    EXPECT_EQ(exitQuestionKey(), "EXIT_QUESTION_TEXT");
}
