#pragma once
// "DestroyChipLesson": when its level begins, points at a group of chips on the board and lets
// the player click only those cells; it ends when the pointed chips are destroyed and the window
// has hidden. A level that was won before skips it.
#include <memory>
#include <string>
#include <vector>

#include "Point.h"
#include "Vector2.h"
#include "tutorial/TutorialLesson.h"
#include "tutorial/TutorialWindow.h"

namespace TK {
class LuaScript2;
}

class DestroyChipTutorialLesson : public TutorialLesson, public TutorialWindowListener {
public:
    DestroyChipTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data);
    ~DestroyChipTutorialLesson() override;

    void setState(int32_t state) override;
    void onEvent(GameEvent* event) override;
    void start() override;
    // A restart drops a window still shown.
    void reset() override;
    void update(float dt) override;
    bool isClickAllowed(const TK::Point& cell) override;
    void onWindowClosed() override;

    TutorialWindow* getWindow() const { return mWindow.get(); }
    const std::vector<TK::Point>& getChips() const { return mChips; }
    bool isPending() const { return mPending; }

private:
    void show();
    void retarget();
    // The smallest x and the smallest y over the cells.
    TK::Point corner() const;

    std::string mText;
    std::string mLevel;
    std::vector<TK::Point> mChips;
    std::string mArrowH;
    std::string mArrowV;
    std::string mMaskFile;
    std::string mMaskTable;
    TK::Vector2<float> mPadding;
    TK::Vector2<float> mOffset;
    bool mPending = false;
    bool mHiding = false;  // the first destroyed chip has hidden the window
    std::unique_ptr<TutorialWindow> mWindow;
};
