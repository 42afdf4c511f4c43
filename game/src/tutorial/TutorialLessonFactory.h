#pragma once
// Makes the lesson of one entry of a lessons file from its "class" ("DestroyChipLesson",
// "InfoLesson", "BonusLesson", "PassiveBonusLesson", "MultiLesson") and its "data" table.
#include <string>

namespace TK {
class LuaScript2;
}
class TutorialLesson;
class TutorialLessonListener;

// The "data" table of the entry is the open table of the script. Null, with an "ERROR:" line, for
// an unknown class.
TutorialLesson* createTutorialLesson(const std::string& className, TK::LuaScript2& data,
                                     TutorialLessonListener* listener);
