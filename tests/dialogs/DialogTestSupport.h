#pragma once
// Dialog windows on the bundled content ("./media/") with the real render device, on the shared UI
// set-up (support/UIDevice.h, support/UIRuntime.h): one hidden 1280 x 720 window for the program
// (design 1280 x 720, English) with the file system over the bundled file lists, and per test
// textures, sprites, fonts, texts, the UI run frame by frame with scripted input, and the dialog
// manager. Frames run input, the UI and the dialogs the way the game's update does.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FastSprite.h"
#include "InputManager.h"
#include "ObjectFactory.h"
#include "ParticleSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "StringUtils.h"
#include "TextureManager.h"
#include "TimerManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/DialogWindow.h"
#include "dialogs/DialogWindowManager.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/UIDevice.h"
#include "support/UIRuntime.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/TextManager.h"
#include "ui/UIFontManager.h"
#include "ui/UIManager.h"

namespace dialogtest {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// Every dialog window of the bundled content: the key of its UI description and its table.
inline constexpr std::pair<const char*, const char*> kDialogWindows[] = {
    {"authors_window_ui", "AuthorsWindow"},
    {"blocker_message_window_ui", "BlockerMessageWindow"},
    {"buy_bonus_window_ui", "BuyBonusWindow"},
    {"buy_heart_window_ui", "BuyHeartWindow"},
    {"buy_valuta_window_ui", "BuyValutaWindow"},
    {"confirm_exit_level_window_ui", "ConfirmExitLevelWindow"},
    {"everyday_bonus_window_ui", "EverydayBonusWindow"},
    {"exit_question_window_ui", "ExitQuestionWindow"},
    {"fail_level_window_ui", "FailLevelWindow"},
    {"help_window_ui", "HelpWindow"},
    {"holiday_purchase_window_ui", "HolidayPurchaseWindow"},
    {"info_passive_bonus_window_ui", "InfoPassiveBonusWindow"},
    {"ingame_menu_ui", "InGameMenu"},
    {"map_menu_ui", "MapMenu"},
    {"nomoves_level_window_ui", "NomovesLevelWindow"},
    {"options_window_ui", "OptionsWindow"},
    {"play_level_window_ui", "PlayLevelWindow"},
    {"reset_question_window_ui", "ResetQuestionWindow"},
    {"save_failed_window_ui", "SaveFailedWindow"},
    {"win_level_window_ui", "WinLevelWindow"},
    {"facebook_message_wnd_ui", "FacebookMessageWnd"},
    {"friend_passed_wnd_ui", "FriendPassedWnd"},
    {"help_random_friends_wnd_ui", "HelpRandomFriendsWnd"},
    {"requests_wnd_ui", "RequestsWnd"},
};

// The program's device over the bundled content (the configuration read from "/config.lua",
// the "pc" platform, English); the program registers it in DialogTestSupport.cpp.
using DeviceEnvironment = testsupport::DeviceEnvironment;

// Points a content key of the "default" package at another key's file while it lives.
class BorrowedFile {
public:
    BorrowedFile(const std::string& key, const std::string& lender);
    ~BorrowedFile();
    BorrowedFile(const BorrowedFile&) = delete;
    BorrowedFile& operator=(const BorrowedFile&) = delete;

private:
    std::string mKey;
    std::string mOwn;
};

// Records what windows tell it, as "shown NAME" / "hidden NAME result R".
class RecordingListener : public DialogWindowListener {
public:
    explicit RecordingListener(std::vector<std::string>* journal, std::string name = "listener")
        : mJournal(journal), mName(std::move(name)) {}
    void shown(DialogWindow* window) override {
        mJournal->push_back(mName + " shown " + nameOf(window));
        if (onShown)
            onShown(window);
    }
    void hidden(DialogWindow* window) override {
        mJournal->push_back(mName + " hidden " + nameOf(window) + " result " + std::to_string(window->getResult()));
        if (onHidden)
            onHidden(window);
    }
    std::function<std::string(DialogWindow*)> nameOf = [](DialogWindow*) { return std::string("window"); };
    std::function<void(DialogWindow*)> onShown;
    std::function<void(DialogWindow*)> onHidden;

private:
    std::vector<std::string>* mJournal;
    std::string mName;
};

class DialogTest : public ::testing::Test, protected testsupport::UIRuntime {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: input, clock, UI (widgets and scenes), dialogs.
    void frame(float seconds = kFrame);
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // Runs frames until no window of the list is showing or hiding (at most two seconds).
    void settle(const std::vector<DialogWindow*>& windows);
    // Presses and releases the left button over the middle of the named button of the window.
    void click(DialogWindow* window, const std::string& button);
    // Draws the UI into a fresh frame and reads it back.
    testsupport::Image drawFrame() {
        return testsupport::drawAndRead(device(), *mTextures, [this] { mUi->render(); });
    }

    // One pixel as 0xRRGGBBAA.
    static uint32_t pixelAt(const testsupport::Image& image, int x, int y) {
        const uint8_t* p = image.at(x, y);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // The text of a scene node of the window ("(no text)" without such a text node).
    static std::string textOf(DialogWindow* window, const std::string& node);
    static bool hasPlayed(DialogWindow* window, const std::string& marker);

    TK::RenderSystem* device() { return DeviceEnvironment::get()->device(); }

    // Frees a window's tree through the UI manager, as the UI's end does behind the window's back,
    // and registers and shows a new tree that the allocator put in its place; null (after
    // freeing) when it gave the place to none of the trees tried.
    TK::UIWidget* freeTreeAndTakeItsPlace(TK::UIWidget* tree);
    // Success when the UI still holds the tree, shown and not marked for deletion; the tree is
    // freed when the UI holds it.
    ::testing::AssertionResult leftAloneThenFreed(TK::UIWidget* tree);

    std::unique_ptr<testsupport::LogScope> mLog;
    testsupport::LogCapture* lines = nullptr;
    std::unique_ptr<TK::TextureManager> mTextures;
    std::unique_ptr<TK::SpriteManager<TK::Sprite>> mSprites;
    std::unique_ptr<TK::SpriteManager<TK::FastSprite>> mGlyphs;
    std::unique_ptr<TK::UIFontManager> mFonts;
    std::unique_ptr<TK::TextManager> mTexts;
    std::unique_ptr<DialogWindowManager> mDialogs;
    std::vector<std::string> journal;
};

}  // namespace dialogtest
