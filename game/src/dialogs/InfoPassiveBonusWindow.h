#pragma once
// The window that describes a passive bonus offered in the level start dialog and sells it: the
// bonus's picture, title and description (the time texts of the moves-or-time bonus for a level
// with a time limit), its price, and a buy button. It points at the start dialog's slot through the
// position of its node "root_group" and plays the marker of the slot's placement ("left", "center"
// or "right"). Result 1: bought; 0: closed.
#include <cstdint>
#include <string>

#include "Rect.h"
#include "Vector2.h"
#include "dialogs/DialogWindow.h"

class InfoPassiveBonusWindow : public DialogWindow {
public:
    InfoPassiveBonusWindow();

    // The kind's texts for a level with a time limit (true) or a move limit.
    void setTimeLimited(bool timeLimited) { mTimeLimited = timeLimited; }
    // Opens the window for the passive bonus kind (0 colour, 1 moves or time, 2 boom) and fills it
    // while it shows; reports event 15.
    void setBonus(int32_t kind, const std::string& placement);
    // Where the window points: the position of "root_group".
    void setOrigin(const TK::Vector2<float>& origin);
    // Stands the pointer (the node "pointer" of "root_group") by the rule of pointers
    // (ScenePointer.h) at the slot it explains, drawn over `slot` in screen coordinates.
    void pointAt(const TK::Rect& slot);
    // Reports event 16, then hides (only while shown).
    void hide() override;
    // While shown: with the balance for the price, takes the bonus for the next level, pays,
    // result 1 and hides; otherwise opens the shop page of the price's currency.
    void buyClicked();

    int32_t getKind() const { return mKind; }
    const std::string& getPlacement() const { return mPlacement; }
    const TK::Vector2<float>& getOrigin() const { return mOrigin; }
    bool isTimeLimited() const { return mTimeLimited; }

private:
    AE::ISceneNode* mRootGroup = nullptr;
    AE::ISceneNode* mIcon = nullptr;
    AE::ISceneNode* mTitle = nullptr;
    AE::ISceneNode* mDescription = nullptr;
    // Where the scene has the picture's top: what each bonus's picture shows begins there.
    float mIconTop = 0.0f;
    bool mTimeLimited = false;
    int32_t mKind = -1;
    std::string mPlacement;
    TK::Vector2<float> mOrigin;
};
