// The shop and menu windows on the bundled content: the dialog test's device and managers, with
// the store, the profiles over a temporary save folder, the progress saver, the sound manager
// (OpenAL Soft's null driver) and a calendar clock the test moves. Pointer helpers press, drag and
// release the left button at screen points.
#pragma once
#include <memory>

#include "DialogTestSupport.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "ProgressSaver.h"
#include "SaveFile.h"
#include "sound_system/SoundManager.h"
#include "store/Store.h"
#include "support/TempDir.h"

class MainMode;

namespace dialogtest {

class ShopDialogTest : public DialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The calendar clock of the dialogs and of the hearts.
    static inline int64_t sNow = 1'700'000'000;
    static int64_t calendar() { return sNow; }

    void moveTo(int x, int y);
    void press(int x, int y);
    void release(int x, int y);
    // A tap where the pointer has just arrived: moved, pressed and let go before the next frame.
    void tap(int x, int y);
    // Press at from, one frame at each point of the way, release at the last one.
    void drag(int fromX, int fromY, const std::vector<std::pair<int, int>>& way);

    // Whether the scope's node of that name exists and is enabled.
    static bool enabled(AE::ISceneNode* scope, const std::string& node);
    // The text of the scope's text node of that name ("(no text)" without one).
    static std::string textIn(AE::ISceneNode* scope, const std::string& node);
    // The mode's hearts and the time of the last heart, through its saved block.
    static void setHearts(MainMode& mode, uint32_t hearts, int64_t lastHeartTime);

    std::unique_ptr<testsupport::TempDir> saves;
    std::unique_ptr<TK::SoundManager> sound;
    std::unique_ptr<Store> store;
    std::unique_ptr<GameProperties> properties;
    std::unique_ptr<ProgressSaver> saver;
    PlayerProfile* profile = nullptr;
};

}  // namespace dialogtest
