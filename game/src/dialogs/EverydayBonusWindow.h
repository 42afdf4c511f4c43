#pragma once
// The five-day daily reward track of the level map: five panels "#day_1".."#day_5" with their
// silver and gold amounts, the days already taken ticked, and today's reward in a large panel of
// one or two items. The map opens it through setup() with the run the reward due makes, and counts
// the day and grants the reward once the window has hidden.
#include <cstdint>

#include "dialogs/DialogWindow.h"

class EverydayBonusWindow : public DialogWindow {
public:
    static constexpr int32_t kDays = 5;

    EverydayBonusWindow();
    // Ticks the days up to the run (taken as 0..5), shows that day's reward and opens the window.
    void setup(uint32_t run);
    // The same for the profile's daily reward count.
    void setup();
    // The panels for a day count, without showing the window (setup's filling).
    void fill(int32_t day);
};
