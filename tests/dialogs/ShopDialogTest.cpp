#include "ShopDialogTest.h"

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

void ShopDialogTest::drag(int fromX, int fromY, const std::vector<std::pair<int, int>>& way) {
    press(fromX, fromY);
    for (const auto& [x, y] : way)
        moveTo(x, y);
    const auto& [x, y] = way.empty() ? std::pair<int, int>{fromX, fromY} : way.back();
    release(x, y);
}

}  // namespace dialogtest
