#pragma once
// "MultiLesson": several destroy-chip, info and bonus lessons in a row within one step of the
// sequence. It shows whatever its current sub-lesson shows and finishes after the last one. A
// multi lesson without sub-lessons finishes as soon as it is started or hears anything.
#include <memory>
#include <vector>

#include "tutorial/TutorialLesson.h"

namespace TK {
class LuaScript2;
}

class MultiTutorialLesson : public TutorialLesson, public TutorialLessonListener {
public:
    MultiTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data);
    ~MultiTutorialLesson() override;

    void onEvent(GameEvent* event) override;
    void update(float dt) override;
    bool isClickAllowed(const TK::Point& cell) override;
    void start() override;
    void reset() override;
    void onLessonFinished() override;

    int32_t getCurrentIndex() const { return mIndex; }
    int32_t getLessonCount() const { return static_cast<int32_t>(mLessons.size()); }
    TutorialLesson* getLesson(int32_t index) const { return mLessons[static_cast<size_t>(index)].get(); }

private:
    TutorialLesson* current() const;
    // An empty list reports its end the first time it is asked to act.
    bool finishIfEmpty();

    std::vector<std::unique_ptr<TutorialLesson>> mLessons;
    int32_t mIndex = -1;
};
