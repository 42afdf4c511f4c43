#pragma once
// The window that sells one booster when the player clicks a booster of which none is left. The
// mode makes one with the booster panel and reuses it for the panel's offers; it opens at the
// panel's button ("root_group" placed at the button's centre, the marker "bonus%d" with "v" or "h"
// played) and may hide its close button (the booster lesson does, so that the player buys).
#include <cstdint>
#include <string>

#include "Vector2.h"
#include "dialogs/BuyItemWindow.h"

class BuyBonusWindow : public BuyItemWindow {
public:
    BuyBonusWindow();

    // Fills the window for the booster (0 to 4; another index keeps the title and description),
    // asks for it to be shown (replacing a visible window), result 0, marketing event 15.
    void setBonus(int32_t index, const std::string& origin, bool hideClose);
    // "root_group" at the point (applied at once), then the origin marker again.
    void setOrigin(const TK::Vector2<float>& point);
    // Plays the origin marker of the current orientation, when the scene has it.
    void refresh() override;
    // Marketing event 16, then the base hide.
    void hide() override;
    // "btnClose": nothing while the close button is hidden; else result 2 and hide.
    void closeClicked();

    int32_t getBonus() const { return mBonus; }
    const std::string& getOriginName() const { return mOrigin; }
    bool isCloseHidden() const { return mCloseHidden; }

protected:
    // One more booster of the index in the profile.
    void deliver() override;

private:
    int32_t mBonus = -1;
    std::string mOrigin;
    bool mCloseHidden = false;
};
