#pragma once
// The whole game application on the bundled content, played level by level with the bundled
// tutorial: the course fixture's frames, dialogs and clicks, plus levels started straight from
// the main mode (no movie, no map), clicks on board cells through the input manager, a restart of
// the game on the same saves, and the places of the tutorial's sequences.
#include <string>

#include "course/CourseFixture.h"
#include "tutorial/TutorialList.h"
#include "tutorial/TutorialWindow.h"

namespace lessontest {

using namespace coursetest;

class LessonSession : public CourseFixture {
public:
    // The application with its main mode ready for levels; the tutorial is the bundled one, with
    // the places the saved profile gives.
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

    // The board has settled: nothing falls, no task runs.
    bool settled() {
        GameField* f = level->getField();
        return !f->isSettling() && !f->getTaskManager()->hasTasks() && !f->hasFallingChips();
    }
    void untilSettled() {
        for (int i = 0; i < 600 && !settled(); ++i)
            step();
    }
    // A press and release of a button (the left unless told) at a point of the window.
    void clickAt(int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y, button);
        step();
        mouse(SDL_MOUSEBUTTONUP, x, y, button);
    }
    // A click on the centre of a board cell.
    void clickCell(int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
        const TK::Vector2<float> at = level->getField()->cellToScreen(TK::Vector2<float>(x + 0.5f, y + 0.5f));
        clickAt(int(at.x), int(at.y), button);
    }
    // Frames until the lesson's window has hidden and told its lesson (at most two seconds).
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
};

}  // namespace lessontest
