#pragma once
// "PassiveBonusLesson": when the level start dialog shows after a passive bonus was unlocked,
// points at that bonus's slot in the dialog; closing the window ends it and clears the profile's
// "newly unlocked" flag. Without the flag it ends without showing.
#include <memory>
#include <string>

#include "Vector2.h"
#include "tutorial/TutorialLesson.h"
#include "tutorial/TutorialWindow.h"

namespace AE {
class ISceneNode;
}
namespace TK {
class LuaScript2;
}

class PassiveBonusTutorialLesson : public TutorialLesson, public TutorialWindowListener {
public:
    PassiveBonusTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data);
    ~PassiveBonusTutorialLesson() override;

    void onEvent(GameEvent* event) override;
    void update(float dt) override;
    void reset() override;
    void onWindowClosed() override;

    // 0 colour, 1 moves, 2 boom; -1 for a word that names none.
    int32_t getBonusKind() const { return mBonus; }
    TutorialWindow* getWindow() const { return mWindow.get(); }
    // The middle of the slot's picture as drawn (its hole stands on it); (0, 0) without one.
    TK::Vector2<float> targetPoint() const;
    // The size the slot's picture is drawn at; (0, 0) without one.
    TK::Vector2<float> targetSize() const;

private:
    bool isUnlocked() const;
    void show(AE::ISceneNode* slot);

    int32_t mBonus = -1;
    std::string mArrowH;
    std::string mArrowV;
    std::string mText;
    std::string mMaskFile;
    std::string mMaskTable;
    AE::ISceneNode* mTarget = nullptr;  // the dialog's, not owned
    std::unique_ptr<TutorialWindow> mWindow;
};
