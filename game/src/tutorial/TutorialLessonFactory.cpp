#include "tutorial/TutorialLessonFactory.h"

#include "tutorial/TutorialLesson.h"

namespace {

// A lesson of a known class whose behaviour does not exist yet: it waits for ever.
class WaitingTutorialLesson : public TutorialLesson {
public:
    using TutorialLesson::TutorialLesson;
    void onEvent(GameEvent* /*event*/) override {}
};

}  // namespace

TutorialLesson* createTutorialLesson(const std::string& className, TK::LuaScript2& /*data*/,
                                     TutorialLessonListener* listener) {
    for (const char* known : {"DestroyChipLesson", "MultiLesson", "InfoLesson", "BonusLesson", "PassiveBonusLesson"})
        if (className == known)
            return new WaitingTutorialLesson(listener);
    return nullptr;
}
