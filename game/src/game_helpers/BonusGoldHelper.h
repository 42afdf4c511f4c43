#pragma once
// The booster panel of a level (the mode answers it for getHelper(kHelperBoosterPanel)).
//
// Stand-in: only the switch that the limit helpers turn off while they announce an allowance;
// the panel itself, with its buttons, comes with the boosters.
#include "game_helpers/GameHelper.h"

class BonusGoldHelper : public GameHelper {
public:
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

private:
    bool mEnabled = true;
};
