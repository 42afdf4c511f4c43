#pragma once
// The dialog before a level: its title, the stars already earned, its goals read from the level's
// own file (or the score to reach), a clock for a time limit, and up to three passive bonuses to
// take into the level (bought through the info window, sold back here for the full price).
// "btnPlay" closes it with result 1 (play), "btnClose" leaves the result at 0.
//
// The dialog ends its own show: when "show" has played it tells the tutorial (a
// PlayLevelWindowGameEvent), enters the shown state and plays the stars of the best score; its
// listeners hear only the hide.
#include <cstdint>
#include <string>

#include "dialogs/DialogWindow.h"
#include "facebook/FriendLists.h"

class InfoPassiveBonusWindow;
struct LevelInfo;

class PlayLevelWindow : public DialogWindow, public DialogWindowListener {
public:
    static constexpr int32_t kSlotCount = 3;

    PlayLevelWindow();
    // Hands its info window to the dialog manager.
    ~PlayLevelWindow() override;

    // The suffix of the mode's level scripts ("" by default).
    void setLevelSuffix(const std::string& suffix) { mLevelSuffix = suffix; }
    // Fills the dialog for the level and asks to show it (replacing a visible dialog); with the
    // currency panel the silver balance is shown. A null level does nothing; a level whose file
    // is missing is fatal; one without "GameField" shows nothing.
    void loadLevelInfo(LevelInfo* level, bool showCurrencyPanel);
    // The slot node showing that passive bonus kind, or null.
    AE::ISceneNode* findPassiveBonusNode(int32_t kind) const;
    FriendLists& getFriendLists() { return mFriends; }

    void onMarker(AE::Marker* marker) override;
    void hide() override;
    void refresh() override;
    void update(float dt) override;
    // The info window has closed: a purchase plays the slot's "buy".
    void hidden(DialogWindow* window) override;

    // Only while shown: sells back a taken bonus, or opens the info window for it.
    void slotClicked(int32_t slot);
    void playClicked();
    void bonus1Clicked() { slotClicked(0); }
    void bonus2Clicked() { slotClicked(1); }
    void bonus3Clicked() { slotClicked(2); }

    LevelInfo* getLevel() const { return mLevel; }
    int32_t getStars() const { return mStars; }
    int32_t getSlotKind(int32_t slot) const { return mSlotKinds[slot]; }
    int32_t getGoalKind(int32_t index) const { return mGoalKinds[index]; }
    InfoPassiveBonusWindow* getInfoWindow() const { return mInfo; }

protected:
    void showEnded() override;

private:
    void layoutSlots(const int32_t kinds[kSlotCount], bool isTime);
    void anchorInfo();

    AE::ISceneNode* mGoalSlots[2] = {nullptr, nullptr};
    int32_t mGoalKinds[2] = {0, 0};
    AE::Marker* mLeftPanel = nullptr;
    AE::Marker* mBottomPanel = nullptr;
    int32_t mStars = 0;
    InfoPassiveBonusWindow* mInfo = nullptr;
    AE::ISceneNode* mScoreTargetText = nullptr;
    int32_t mSlotKinds[kSlotCount] = {-1, -1, -1};
    AE::ISceneNode* mSlots[kSlotCount] = {nullptr, nullptr, nullptr};
    int32_t mOpenSlot = 0;
    std::string mLevelSuffix;
    LevelInfo* mLevel = nullptr;
    bool mCurrencyPanel = false;
    AE::ISceneNode* mSilverText = nullptr;
    FriendLists mFriends{*this};  // the friends' rows, with a social session
};
