/*
 * Sets up the managers the shop and menu windows work with, over a temporary save folder, and
 * turns pointer actions into script entries followed by frames. The save folder is set before the
 * profiles are made, and TearDown() draws a frame to let marked windows go before it releases the
 * managers in reverse. The calendar clock is shared by the dialogs and the main mode and moves
 * when a test changes sNow.
 */
#include "ShopDialogTest.h"

#include <cstring>

#include "SaveStream.h"
#include "dialogs/CalendarClock.h"
#include "modes/MainMode.h"
#include "tutorial/TutorialList.h"

namespace dialogtest {

void ShopDialogTest::SetUp() {
    DialogTest::SetUp();
    saves = std::make_unique<testsupport::TempDir>("pelloran_shop");
    setSaveFolder(saves->path().string() + "/");
    sound = std::make_unique<TK::SoundManager>();
    store = std::make_unique<Store>();
    properties = std::make_unique<GameProperties>();
    saver = std::make_unique<ProgressSaver>();
    profile = properties->getProfile();
    // sNow is static and keeps what an earlier test added, so it is set back here.
    sNow = 1'700'000'000;
    dialogclock::setClock(calendar);
    MainMode::setCalendarClock(calendar);
    lines->clear();
}

void ShopDialogTest::TearDown() {
    dialogclock::setClock(nullptr);
    MainMode::setCalendarClock(nullptr);
    // The windows go before the store and the profile they read.
    frame();
    saver.reset();
    properties.reset();
    store.reset();
    sound.reset();
    setSaveFolder("");
    saves.reset();
    TutorialList::destroyInstance();
    DialogTest::TearDown();
}

bool ShopDialogTest::enabled(AE::ISceneNode* scope, const std::string& node) {
    AE::ISceneNode* n = scope ? scope->findNode(node) : nullptr;
    return n && n->isEnabled();
}

std::string ShopDialogTest::textIn(AE::ISceneNode* scope, const std::string& node) {
    auto* text = dynamic_cast<AE::TextSceneNode*>(scope ? scope->findNode(node) : nullptr);
    return text ? TK::wideToUtf8(text->getText()) : "(no text)";
}

// Overwrites bytes 4 to 7 with the hearts and 8 to 15 with the time in the mode's own saved block,
// then loads it. This relies on the layout MainMode::save() writes.
void ShopDialogTest::setHearts(MainMode& mode, uint32_t hearts, int64_t lastHeartTime) {
    std::vector<uint8_t> block;
    SaveWriter out(block);
    mode.save(out);
    std::memcpy(block.data() + 4, &hearts, 4);
    const uint64_t time = uint64_t(lastHeartTime);
    std::memcpy(block.data() + 8, &time, 8);
    SaveReader in(block);
    ASSERT_TRUE(mode.load(in));
}

void ShopDialogTest::moveTo(int x, int y) {
    mScript.move(x, y);
    frame();
}

void ShopDialogTest::press(int x, int y) {
    mScript.move(x, y);
    mScript.press();
    frame();
}

void ShopDialogTest::release(int x, int y) {
    mScript.move(x, y);
    mScript.release();
    frame();
}

void ShopDialogTest::tap(int x, int y) {
    mScript.move(x, y);
    mScript.press();
    mScript.release();
    frames(2);
}

void ShopDialogTest::drag(int fromX, int fromY, const std::vector<std::pair<int, int>>& way) {
    press(fromX, fromY);
    for (const auto& [x, y] : way)
        moveTo(x, y);
    // With an empty way the release falls on the starting point. The conditional yields a copy,
    // which the reference keeps alive.
    const auto& [x, y] = way.empty() ? std::pair<int, int>{fromX, fromY} : way.back();
    release(x, y);
}

}  // namespace dialogtest
