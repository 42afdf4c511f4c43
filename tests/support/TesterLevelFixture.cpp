/*
 * Runs the game on one chosen level and drives it with a clock moved by hand. Starting a level
 * closes the previous game, sets the seed and the level option, starts the application and steps
 * it until the wanted state is reached. The level, mode and errors pointers belong to the running
 * game and hold only until closeGame sets them to null. Keys and clicks travel as translated SDL
 * events with frames between them.
 */
#include "support/TesterLevelFixture.h"

#include <cstring>

#include "platform/Events.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "PlatformConfig.h"
#include "Random.h"
#include "TaskManager.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/LevelTester.h"
#include "support/ScriptedInput.h"
#include "ui/UIWidget.h"

namespace testsupport {

void ErrorLines::write(const char* text, unsigned) {
    // The prefix must open the text; "ERROR:" further along does not count.
    if (std::strncmp(text, "ERROR:", 6) == 0 && !std::strstr(text, "Sound can not be queued"))
        lines.emplace_back(text);
}

void TesterLevelFixture::TearDown() {
    // Leaves app and window null before the base class tears down.
    closeGame();
    GameApplicationTest::TearDown();
    forgetLevel();
}

void TesterLevelFixture::startLevel(const std::string& name, uint32_t seed, bool (*reached)()) {
    closeGame();
    // The seed and the level option are both set before start runs, so the game comes up with
    // them.
    TK::setFixedRandomSeed(seed);
    std::string option = "--level=" + name;
    // Arrays and option.data() give the writable characters that argv asks for; the closing null
    // is not in the count of 2.
    char program[] = "Pelloran_cheats";
    char* argv[] = {program, option.data(), nullptr};
    LevelTester::parseCommandLine(2, argv);
    // The platform configuration that makes the game's modes, as the program makes it first.
    start([this] {
        // Not kept here: closeGame deletes it through instancePointer.
        new PlatformConfig();
        errors = new ErrorLines();  // owned by the game's log
        TK::LogSystem::getInstance()->addOutput(errors);
    });
    gameapp::completeTutorials();  // the lessons would hold the level for their own clicks
    // A failed check leaves only startLevel, with level and mode still null from closeGame, so a
    // test has to look for the failure before it uses them.
    ASSERT_TRUE(untilLevelBegins(reached, [this] { step(); })) << name << " does not begin";
    level = GameLevel::current();
    mode = dynamic_cast<MainMode*>(level->getMode());
    ASSERT_NE(mode, nullptr);
}

void TesterLevelFixture::closeGame() {
    // The application releases what it holds while its window still exists. Both pointers then go
    // null, so a second call skips this block.
    if (app) {
        app->release();
        SDL_DestroyWindow(window);
        delete app;
        app = nullptr;
        window = nullptr;
    }
    gApplication = nullptr;
    delete PlatformConfig::instancePointer();
    level = nullptr;
    mode = nullptr;
    errors = nullptr;
}

void TesterLevelFixture::forgetLevel() {
    char program[] = "Pelloran_cheats";
    // The program name alone, with a count of 1, carries no level option.
    char* argv[] = {program, nullptr};
    LevelTester::parseCommandLine(1, argv);
    TK::clearFixedRandomSeed();
}

void TesterLevelFixture::step() {
    // With 1,000,000 ticks a second a step adds 33333; the fraction is cut off.
    gameapp::gClock += int64_t(kStep * double(TK::TimerManager::getPerformanceFrequency()));
    app->update();
}

bool TesterLevelFixture::begun() {
    // Each pointer is checked before it is used, so this can be polled from the first frame,
    // before there is a level or a mode.
    GameLevel* l = GameLevel::current();
    auto* m = l ? dynamic_cast<MainMode*>(l->getMode()) : nullptr;
    return m && m->isLevelBegun() && m->getLimitHelper() && m->getLimitHelper()->getState() == 2 &&
           !l->isInputLocked() && !l->isFading();
}

bool TesterLevelFixture::announcing() {
    GameLevel* l = GameLevel::current();
    auto* m = l ? dynamic_cast<MainMode*>(l->getMode()) : nullptr;
    const LimitHelper* limit = m ? m->getLimitHelper() : nullptr;
    return limit && limit->getState() == 0 && limit->getPreview() && limit->getPreview()->isEnabled();
}

void TesterLevelFixture::untilOutcome(int frames) {
    untilOutcome(frames, [] {});
}

void TesterLevelFixture::giveOneOfEachBooster() {
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    ASSERT_NE(profile, nullptr);
    // A booster already held, say 3 of a type, is left at its count.
    for (int type = 0; type < Bonus::kTypeCount; ++type)
        while (profile->getBoosterCount(type) < 1)
            profile->changeBoosterCount(type, true);
    if (BonusGoldHelper* panel = mode->getBoosterPanel())
        panel->refresh();
}

bool TesterLevelFixture::fireHeldBooster() {
    BonusGoldHelper* panel = mode->getBoosterPanel();
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    if (!panel || !panel->isEnabled() || !profile)
        return false;
    // Slots are tried in order and at most one booster fires per call; playAimed then skips its
    // group click for that frame.
    for (int slot = 0; slot < panel->getFilledSlots(); ++slot) {
        Bonus* booster = panel->getBooster(slot);
        BoosterButton* button = panel->getButton(slot);
        if (booster && button && button->isEnabled() && booster->canActivate() &&
            profile->getBoosterCount(booster->type()) > 0) {
            // Goes straight to the panel's handler, so no pointer event or extra frame is needed.
            panel->onButtonClicked(button);
            return true;
        }
    }
    return false;
}

TesterLevelFixture::AimedPlay TesterLevelFixture::playAimed(int frames) {
    return playAimed(frames, [] {});
}

void TesterLevelFixture::tap(SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = key;
    TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
    frame(kStep);
    // The same event is reused, so the release carries the scancode of the press.
    event.type = SDL_KEYUP;
    TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
    frame(kStep);
}

void TesterLevelFixture::clickButton(TK::UIWidget* tree, const std::string& name) {
    TK::UIWidget* widget = tree ? tree->findChild(name) : nullptr;
    ASSERT_NE(widget, nullptr) << name;
    const TK::Vector2<float> at = widget->getAbsolutePosition();
    const TK::Rect& area = widget->getCustomContentRect();
    // The middle of the content rectangle, moved by the widget's position: at x 100 with edges 0
    // and 50 the click lands on 125.
    const int x = int(at.x + (area.left + area.right) / 2), y = int(at.y + (area.top + area.bottom) / 2);
    // The motion comes first so that the pointer is already over the widget, for one frame, when
    // the button goes down.
    for (uint32_t type : {uint32_t(SDL_MOUSEMOTION), uint32_t(SDL_MOUSEBUTTONDOWN), uint32_t(SDL_MOUSEBUTTONUP)}) {
        const SDL_Event event = type == SDL_MOUSEMOTION ? mouseMotionEvent(x, y) : mouseButtonEvent(type, x, y);
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
}

bool TesterLevelFixture::ready() {
    GameField* f = level->getField();
    // Uses level unchecked, so a level must be running. playAimed asks this after each step and
    // makes no move while it is false.
    return !f->isSettling() && !f->getTaskManager()->hasTasks() && !f->hasFallingChips() && !level->isInputLocked();
}

}  // namespace testsupport
