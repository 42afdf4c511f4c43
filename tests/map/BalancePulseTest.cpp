// The map's top bar centres each balance (its icon and its number) on its slot whenever the number
// changes. An award's pulse grows the icon about its own middle for a moment: a number that changes
// meanwhile is centred with the icon as it stands at rest, so that the balance stands where it
// stands once the pulse is over, and the pulse plays on as it would.
#include "MapTestSupport.h"
#include "PlayerProfile.h"
#include "support/HeldContent.h"

namespace maptest {
namespace {

using testsupport::nodesSwitch;

class BalancePulse : public MapApplication {};

TEST_F(BalancePulse, ANumberChangedWhileItsIconPulsesStandsAsAtRest) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    steps(10);
    AE::ISceneNode* gui = map()->getGui();
    ASSERT_NE(gui, nullptr);
    AE::ISceneNode* icon = gui->findNode("#silverIcon");
    AE::ISceneNode* number = gui->findNode("#silver");
    ASSERT_TRUE(icon && number);
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    const int32_t silver = profile->getSilver() + 1234567;
    const auto drawn = [&] { return testsupport::drawnPart(*this, nodesSwitch({number})); };

    profile->setSilver(silver);
    steps(2);
    const DrawnRect atRest = drawn();
    profile->setSilver(7);
    steps(2);

    // The silver's pulse (as the daily reward plays it), the number changed as the icon has grown.
    gui->playMarkerIfExists("getSilver", true);
    for (int i = 0; i < 30 && icon->getScaleX() < 1.2f; ++i)
        step();
    ASSERT_GE(icon->getScaleX(), 1.2f) << "the icon pulses";
    profile->setSilver(silver);
    steps(2);  // the number centred, and its place shown
    ASSERT_GT(icon->getScaleX(), 1.0f) << "the number changed while the icon pulsed";
    EXPECT_EQ(drawn().text(), atRest.text()) << "the number centred with the icon's pulse";
    for (int i = 0; i < 30 && icon->getScaleX() != 1.0f; ++i)
        step();
    EXPECT_EQ(icon->getScaleX(), 1.0f) << "the pulse ends at rest";
    EXPECT_EQ(drawn().text(), atRest.text()) << "the number once the pulse is over";
    expectNoLoggedError();
}

}  // namespace
}  // namespace maptest
