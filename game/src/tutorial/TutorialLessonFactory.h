#pragma once
// Makes the lesson of one entry of a lessons file: its "class" and its "data" table.
//
// Stand-in until the lessons exist: each of the five lesson classes ("DestroyChipLesson",
// "MultiLesson", "InfoLesson", "BonusLesson", "PassiveBonusLesson") gives a lesson that only
// waits: it never shows, never finishes and allows every click, so a sequence keeps its length
// and its saved place. Any other class gives nothing.
#include <string>

namespace TK {
class LuaScript2;
}
class TutorialLesson;
class TutorialLessonListener;

// The "data" table of the entry is the open table of the script. Null for an unknown class.
TutorialLesson* createTutorialLesson(const std::string& className, TK::LuaScript2& data,
                                     TutorialLessonListener* listener);
