// The steps a scene button plays between its looks, on the markers its scene has.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PressButton.h"

namespace {

using Look = TK::PressButton::Look;

TEST(PressButtonLooks, AChangeWithoutAStepOfItsOwnGoesByWayOfTheThirdLook) {
    // A scene with every step but the direct one from idle to pressed, and one with only the
    // steps around the circle idle > hovered > pressed > idle and hovered > idle.
    const std::set<std::string> all = {"idle>hovered", "hovered>idle",    "hovered>pressed",
                                       "pressed>hovered", "pressed>idle"};
    const std::set<std::string> circle = {"idle>hovered", "hovered>pressed", "pressed>idle", "hovered>idle"};
    const struct {
        const std::set<std::string>* markers;
        Look from, to;
        std::vector<std::string> played;
    } cases[] = {
        {&all, Look::Idle, Look::Idle, {}},
        {&all, Look::Idle, Look::Hovered, {"idle>hovered"}},
        {&all, Look::Idle, Look::Pressed, {"idle>hovered", "hovered>pressed"}},
        {&all, Look::Pressed, Look::Hovered, {"pressed>hovered"}},
        {&circle, Look::Pressed, Look::Hovered, {"pressed>idle", "idle>hovered"}},
        {&circle, Look::Hovered, Look::Idle, {"hovered>idle"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> played;
        TK::showLookChange(c.from, c.to, {"idle", "hovered", "pressed"}, [&](const std::string& marker) {
            if (!c.markers->count(marker))
                return false;
            played.push_back(marker);
            return true;
        });
        EXPECT_EQ(played, c.played) << int(c.from) << " to " << int(c.to);
    }
}

}  // namespace
