#pragma once
// The whole game application on the bundled content, played level by level with the bundled
// tutorial: frames of a fixed step, levels started through the main mode, mouse clicks on board
// cells and on window buttons through the input manager, and the places of the tutorial's
// sequences.
#include <string>

#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "PlatformConfig.h"
#include "Random.h"
#include "TaskManager.h"
#include "app/GameApplicationFixture.h"
#include "dialogs/DialogWindow.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "modes/MainMode.h"
#include "support/ScriptedInput.h"
#include "tutorial/TutorialList.h"
#include "tutorial/TutorialWindow.h"
#include "ui/UIWidget.h"

namespace lessontest {

using namespace gameapp;

class LessonSession : public GameApplicationTest {
public:
    static constexpr double kStep = 1.0 / 30.0;

    void SetUp() override {
        GameApplicationTest::SetUp();
        TK::setFixedRandomSeed(11);
    }
    void TearDown() override {
        GameApplicationTest::TearDown();
        delete PlatformConfig::instancePointer();
        TK::clearFixedRandomSeed();
    }

    // The application on the bundled content with its main mode ready for levels (no movie, no
    // map): the tutorial is the bundled one, with the places the saved profile gives.
    void startGame() {
        start([] { new PlatformConfig(); });
        mode = dynamic_cast<MainMode*>(GameProperties::getInstance()->getComponent("MainMode"));
        ASSERT_NE(mode, nullptr);
        mode->initializeForLevel();
    }
    // Saves the profile, ends the application and starts it again on the same saves.
    void restartGame() {
        GameProperties::getInstance()->saveProfile();
        app->release();
        SDL_DestroyWindow(window);
        delete app;
        app = nullptr;
        gApplication = nullptr;
        delete PlatformConfig::instancePointer();
        mode = nullptr;
        level = nullptr;
        startGame();
    }

    // Plays a level of the course's first episode until it has begun.
    void playLevel(int32_t part, int32_t index) {
        ASSERT_TRUE(mode->playLevel(0, part, index));
        ASSERT_TRUE(untilBegun());
    }

    void step() {
        TK::JobManager* jobs = TK::JobManager::instancePointer();
        if (jobs && jobs->getJobCount() > 0) {
            frame(kStep);
            return;
        }
        gClock += int64_t(kStep * double(TK::TimerManager::getPerformanceFrequency()));
        app->update();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            step();
    }
    bool until(DialogWindow* window, int state, int limit = 600) {
        for (int i = 0; i < limit && window->getState() != state; ++i)
            step();
        return window->getState() == state;
    }
    bool untilBegun() {
        for (int i = 0; i < 2000 && !begun(); ++i) {
            GameLevel* l = GameLevel::current();
            if (l && l->isInitialised())
                step();
            else
                frame(kStep);
        }
        level = GameLevel::current();
        return begun();
    }
    bool begun() {
        GameLevel* l = GameLevel::current();
        return l && l->getMode() == mode && mode->isLevelBegun() && mode->getLimitHelper() &&
               mode->getLimitHelper()->getState() == 2 && !l->isFading() &&
               app->getStateManager()->getCurrentState() == l;
    }
    // The board has settled: nothing falls, no task runs.
    bool settled() {
        GameField* f = level->getField();
        return !f->isSettling() && !f->getTaskManager()->hasTasks() && !f->hasFallingChips();
    }
    void untilSettled() {
        for (int i = 0; i < 600 && !settled(); ++i)
            step();
    }

    // A press and release of the left button at a point of the window.
    void clickAt(int x, int y) {
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        step();
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    void mouse(uint32_t type, int x, int y) {
        const SDL_Event event =
            type == SDL_MOUSEMOTION ? testsupport::mouseMotionEvent(x, y) : testsupport::mouseButtonEvent(type, x, y);
        TK::InputManager::getInstance()->handleEvent(event);
        step();
    }
    // A click on the centre of a board cell.
    void clickCell(int x, int y) {
        const TK::Vector2<float> at = level->getField()->cellToScreen(TK::Vector2<float>(x + 0.5f, y + 0.5f));
        clickAt(int(at.x), int(at.y));
    }
    // A click on the middle of a child of a widget.
    void clickButton(TK::UIWidget* root, const std::string& name) {
        TK::UIWidget* widget = root ? root->findChild(name) : nullptr;
        ASSERT_NE(widget, nullptr) << name;
        const TK::Vector2<float> at = widget->getAbsolutePosition();
        const TK::Rect& area = widget->getCustomContentRect();
        clickAt(int(at.x + (area.left + area.right) / 2), int(at.y + (area.top + area.bottom) / 2));
    }
    // Frames until the window has hidden and told its lesson (at most two seconds).
    template <class Lesson>
    void untilWindowGone(Lesson* lesson) {
        for (int i = 0; i < 60 && lesson->getWindow(); ++i)
            step();
        ASSERT_EQ(lesson->getWindow(), nullptr);
    }

    TutorialSequence* sequence(const std::string& name) const {
        for (const auto& s : TutorialList::getInstance()->getSequences())
            if (s->getName() == name)
                return s.get();
        return nullptr;
    }
    // The place of a sequence in the profile file's "tutorial" block; -1 when it is not there.
    static int32_t savedPlace(const std::string& name) {
        const std::vector<uint8_t> block = savedProfileBlock("tutorial");
        SaveReader in(block);
        const int32_t count = in.readI32();
        for (int32_t i = 0; i < count && !in.failed(); ++i) {
            const std::string saved = in.readString();
            std::vector<uint8_t> place;
            in.readByteVector(place);
            if (saved == name && place.size() == 4)
                return int32_t(place[0] | place[1] << 8 | place[2] << 16 | place[3] << 24);
        }
        return -1;
    }

    MainMode* mode = nullptr;
    GameLevel* level = nullptr;
};

}  // namespace lessontest
