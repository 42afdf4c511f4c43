/*
 * Maps a class name to a new lesson by comparing it with each known name in turn. The lesson's
 * constructor reads its settings from the table open in the script, so the caller must open that
 * table first and close it afterwards.
 */
#include "tutorial/TutorialLessonFactory.h"

#include "LogSystem.h"
#include "tutorial/BonusTutorialLesson.h"
#include "tutorial/DestroyChipTutorialLesson.h"
#include "tutorial/InfoTutorialLesson.h"
#include "tutorial/MultiTutorialLesson.h"
#include "tutorial/PassiveBonusTutorialLesson.h"
#include "tutorial/TutorialLesson.h"

TutorialLesson* createTutorialLesson(const std::string& className, TK::LuaScript2& data,
                                     TutorialLessonListener* listener) {
    if (className == "DestroyChipLesson")
        return new DestroyChipTutorialLesson(listener, data);
    if (className == "InfoLesson")
        return new InfoTutorialLesson(listener, data);
    if (className == "PassiveBonusLesson")
        return new PassiveBonusTutorialLesson(listener, data);
    if (className == "MultiLesson")
        return new MultiTutorialLesson(listener, data);
    if (className == "BonusLesson")
        return new BonusTutorialLesson(listener, data);
    // An unknown name costs one entry, not the whole file: TutorialSequence::addLesson ignores the
    // null.
    TK::logf("ERROR: there is no lesson of class '%s'; the entry is skipped", className.c_str());
    return nullptr;
}
