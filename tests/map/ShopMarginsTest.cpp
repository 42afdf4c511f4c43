// The shop's "Close" stands inside its panel clear of the panel's edges, on a window of each size
// players use. Both are measured on the drawn frame: where the frame drawn with the node or widget
// differs from the same moment drawn without it.
#include <gtest/gtest.h>

#include "MapTestSupport.h"
#include "dialogs/BuyValutaWindow.h"

namespace maptest {
namespace {

class ShopMargins : public MapApplication, public ::testing::WithParamInterface<TK::Point> {};

TEST_P(ShopMargins, CloseStandsClearOfThePanelsEdges) {
    windowWidth = GetParam().x;
    windowHeight = GetParam().y;
    ASSERT_NO_FATAL_FAILURE(toMap());
    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnBuyStars"));
    ASSERT_TRUE(until(shop, DialogWindow::SHOWN));
    steps(10);  // the widgets have faded in with the panel
    const DrawnRect panel = drawnRect(shop->getScene()->findNode("panel"));
    const DrawnRect close = drawnRect(shop->getWidget()->findChild("btnClose"));
    EXPECT_TRUE(testsupport::holdsWithMargin(panel, close, 12)) << "Close in the shop's panel";
    if (HasFailure())
        testsupport::writePng(renderedFrame(), testsupport::currentTestName());
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, ShopMargins,
                         ::testing::Values(TK::Point(1366, 768), TK::Point(800, 600), TK::Point(1920, 1080)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace maptest
