#pragma once
// The dialog of a won level: the level's title, the stars of the final score (played once the
// window has shown), then the score and the silver reward counted up from 0 in two seconds with a
// cycling silver effect. "btnNext" closes it with result 1, "btnClose" with 0.
//
// The scene names its silver effects "silverEffect[0]", "silverEffect[1]", ... and gives their
// number in a marker named "#effectCount:N".
#include <cstdint>

#include "dialogs/DialogWindow.h"
#include "facebook/FriendLists.h"

class Mode;
struct LevelInfo;

class WinLevelWindow : public DialogWindow {
public:
    // Seconds the count takes.
    static constexpr float kCountTime = 2.0f;

    WinLevelWindow();

    void setMode(Mode* mode) { mMode = mode; }
    // Fills the dialog for the level, the final score and the reward and asks to show it
    // (replacing a visible dialog). A null level does nothing.
    void showResult(LevelInfo* level, int32_t score, int32_t reward);

    void onMarker(AE::Marker* marker) override;
    // Only while shown; a result hidden before its stars have played is counted at once.
    void hide() override;
    void update(float dt) override;

    int32_t getStars() const { return mStars; }
    int32_t getPhase() const { return mPhase; }
    int32_t getEffectCount() const { return mEffectCount; }
    int32_t getRewardShown() const { return mRewardShown; }
    LevelInfo* getLevel() const { return mLevel; }
    FriendLists& getFriendLists() { return mFriends; }

protected:
    // The window's own end of the show: shown, then the stars of the score; no shown notice.
    void showEnded() override;

private:
    void showNumber(const char* node, int32_t value);

    AE::Marker* mLeftPanel = nullptr;
    AE::Marker* mBottomPanel = nullptr;
    int32_t mStars = 0;
    Mode* mMode = nullptr;
    LevelInfo* mLevel = nullptr;
    int32_t mScore = 0;
    float mCountTime = 0.0f;
    int32_t mEffectIndex = 0;
    int32_t mEffectCount = 0;
    int32_t mReward = 0;
    int32_t mRewardShown = 0;
    int32_t mPhase = 2;  // 0 waiting for the stars, 1 counting, 2 done
    FriendLists mFriends{*this};  // the friends' rows, with a social session
};
