#pragma once
// One tutorial: its lessons, read from the lessons file of its key (a Lua script of package
// "default" with a table "lessons" of entries { class = ..., data = { ... } }), walked one at a
// time. The current lesson hears the game events; when it finishes the next one becomes current
// and starts. A sequence without a current lesson is complete.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Point.h"
#include "tutorial/TutorialLesson.h"

class GameEvent;

class TutorialSequence : public TutorialLessonListener {
public:
    // Reads the lessons file; one that cannot be loaded is fatal ("<key> file not found!").
    explicit TutorialSequence(std::string key);
    // A sequence without a file, for lessons added in code.
    struct Empty {};
    TutorialSequence(std::string key, Empty);
    ~TutorialSequence() override;

    const std::string& getKey() const { return mName; }
    const std::string& getName() const { return mName; }

    // Appends an owned lesson; the first one becomes current.
    void addLesson(TutorialLesson* lesson);
    int32_t getLessonCount() const { return static_cast<int32_t>(mLessons.size()); }
    TutorialLesson* getLesson(int32_t index) const { return mLessons[static_cast<size_t>(index)].get(); }
    TutorialLesson* getCurrentLesson() const { return mCurrent; }
    int32_t getCurrentIndex() const { return mIndex; }
    bool isComplete() const { return mCurrent == nullptr; }

    // The current lesson hears the event; a lesson that finishes on it and makes the next one
    // current hands the same event on to that one.
    void onEvent(GameEvent* event);
    void onLessonFinished() override;
    bool isClickAllowed(const TK::Point& cell);
    bool isLessonActive() const;
    void update(float dt);
    // Back to the first lesson (not started); every lesson is reset and set waiting.
    void restart();
    // The saved place: the lesson at that index becomes current, none at or beyond the end; a
    // negative index changes nothing.
    void setCurrentIndex(int32_t index);

private:
    std::string mName;
    std::vector<std::unique_ptr<TutorialLesson>> mLessons;
    TutorialLesson* mCurrent = nullptr;
    int32_t mIndex = 0;
};
