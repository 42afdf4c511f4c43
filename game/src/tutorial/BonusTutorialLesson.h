#pragma once
// "BonusLesson": the player's first booster of a kind. When its level begins and the booster is
// unlocked but none is held, a window points at the booster's button; the player clicks it, is
// given the booster's price once (remembered in the profile's marker "MoneyHasBeenIssued:<name>")
// and buys one in the buy window, which cannot be closed; a second window points at the button
// again, the player clicks it and the booster fires. The first window waits while the level's
// input is held (a buy window the player opened before the level began).
#include <memory>
#include <string>

#include "Vector2.h"
#include "tutorial/TutorialLesson.h"
#include "tutorial/TutorialWindow.h"

namespace TK {
class LuaScript2;
}
class BonusGoldHelper;

class BonusTutorialLesson : public TutorialLesson, public TutorialWindowListener {
public:
    // 0 first window, 1 buy window open, 2 second window, 3 fired.
    enum Phase : int32_t { kPointToBuy = 0, kBuying = 1, kPointToUse = 2, kUsed = 3 };

    BonusTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data);
    ~BonusTutorialLesson() override;

    void setState(int32_t state) override;
    void onEvent(GameEvent* event) override;
    void update(float dt) override;
    bool isClickAllowed(const TK::Point& cell) override;
    void reset() override;
    void onWindowClosed() override;

    // Booster type 0..4; -1 for a word that names none.
    int32_t getBonusType() const { return mType; }
    int32_t getPhase() const { return mPhase; }
    TutorialWindow* getWindow() const { return mWindow.get(); }
    // The profile marker of the booster type; empty for none.
    static std::string markerKey(int32_t type);
    // The booster panel of the level being played, or null.
    static BonusGoldHelper* panel();

private:
    bool isUnlocked() const;
    void showWindow(const std::string& arrowH, const std::string& arrowV, const std::string& text);
    void closeWindow();
    TK::Vector2<float> buttonCenter() const;
    // The size the button's round face is drawn at; (0, 0) without the button.
    TK::Vector2<float> buttonSize() const;

    int32_t mType = -1;
    std::string mLevel;
    std::string mArrows[4];  // hor1, ver1, hor2, ver2
    std::string mText1;
    std::string mText2;
    std::string mMaskFile;
    std::string mMaskTable;
    TK::Vector2<float> mMaskOffsets[2];
    int32_t mPhase = kPointToBuy;
    bool mHiding = false;   // the button's click has hidden the window
    bool mPending = false;  // the level has begun; the first window waits for its input
    std::unique_ptr<TutorialWindow> mWindow;
};
