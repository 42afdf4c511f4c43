#pragma once
// "InfoLesson": when its level begins (or when it becomes current in a level already running),
// shows a message with a close button, pointing at a board cell, a screen point or a layout slot of
// the level, or at nothing. No board click goes through while it shows; closing ends it.
#include <memory>
#include <string>

#include "Vector2.h"
#include "tutorial/TutorialLesson.h"
#include "tutorial/TutorialWindow.h"

namespace TK {
class LuaScript2;
}

class InfoTutorialLesson : public TutorialLesson, public TutorialWindowListener {
public:
    InfoTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data);
    ~InfoTutorialLesson() override;

    void onEvent(GameEvent* event) override;
    void start() override;
    bool isClickAllowed(const TK::Point& cell) override;
    void reset() override;
    void onWindowClosed() override;

    // Where the window points now: the slot's point, the cell's centre or the screen point of
    // the current orientation.
    TK::Vector2<float> targetPoint() const;
    TutorialWindow* getWindow() const { return mWindow.get(); }

private:
    void show();

    std::string mLevel;
    bool mIsCell = false;
    std::string mSlot;
    TK::Vector2<float> mTargets[2];  // landscape, portrait
    std::string mText;
    std::string mArrowH;
    std::string mArrowV;
    std::string mMaskFile;
    std::string mMaskTable;
    TK::Vector2<float> mPadding;
    TK::Vector2<float> mMaskOffsets[2];
    std::unique_ptr<TutorialWindow> mWindow;
};
