// The margins of windows whose content is a picture over its texts and buttons, as the player
// sees them full screen at 1920 x 1080 and 1366 x 768: the room between the window's panel and its
// content (from the picture's top to the buttons' bottom, each read back from the frame drawn with
// and without it) is alike above and below, whatever picture the window shows. The passive bonus
// window of each slot of the start window, and the buy window of each booster, of more moves and of
// more time.
#include <cstdlib>
#include <string>
#include <vector>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "course/WindowCheckFixture.h"
#include "dialogs/BuyBonusWindow.h"
#include "dialogs/BuyMovesTimeWindow.h"
#include "dialogs/InfoPassiveBonusWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "support/DrawnInks.h"
#include "support/HeldContent.h"

namespace coursetest {
namespace {

using testsupport::DrawnRect;

// Frame pixels the top and bottom margins may differ by: 1.5 pixels of a 1920 x 1080 screen.
constexpr int kMarginsOff = 1;

class WindowMargins : public WindowCheckFixture, public ::testing::WithParamInterface<TK::Point> {
public:
    void SetUp() override {
        windowWidth = GetParam().x;
        windowHeight = GetParam().y;
        WindowCheckFixture::SetUp();
    }
    // The window's content (its scene's nodes and its widgets of those names) against its panel:
    // the top and bottom margins alike.
    void expectMarginsAlike(DialogWindow* window, const std::vector<std::string>& nodes,
                            const std::vector<std::string>& widgets, const std::string& what) {
        SCOPED_TRACE(what);
        std::vector<AE::ISceneNode*> parts;
        for (const std::string& name : nodes) {
            parts.push_back(window->getScene()->findNode(name));
            ASSERT_NE(parts.back(), nullptr) << name;
        }
        std::vector<TK::UIWidget*> controls;
        for (const std::string& name : widgets) {
            controls.push_back(window->getWidget()->findChild(name));
            ASSERT_NE(controls.back(), nullptr) << name;
        }
        const int failures = testsupport::failureCount();
        const DrawnRect panel = testsupport::drawnPart(*this, testsupport::nodesSwitch({window->getScene()->findNode("panel")}));
        const DrawnRect content = testsupport::drawnPart(*this, testsupport::partsSwitch(parts, controls));
        ASSERT_FALSE(panel.empty());
        ASSERT_FALSE(content.empty());
        const int top = content.top - panel.top, bottom = panel.bottom - content.bottom;
        EXPECT_LE(std::abs(top - bottom), kMarginsOff)
            << "the content " << content.text() << " keeps " << top << " pixels to the panel " << panel.text()
            << " above it and " << bottom << " below it";
        testsupport::writeOnNewFailures(failures, renderedFrame(), "", what);
    }
};

TEST_P(WindowMargins, ThePassiveBonusWindowKeepsAlikeMarginsWhateverItsPicture) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    ASSERT_NO_FATAL_FAILURE(playFirstLevel());
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    for (uint32_t kind = 0; kind < PlayerProfile::kPassiveBonusCount; ++kind)
        profile->unlockPassiveBonus(kind);
    auto* start = new PlayLevelWindow();
    start->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_NO_FATAL_FAILURE(settleShown(start, "the start window"));
    for (const int slot : {1, 2, 3}) {
        ASSERT_NO_FATAL_FAILURE(clickButton(start, "btnBonusBuy" + std::to_string(slot)));
        InfoPassiveBonusWindow* info = start->getInfoWindow();
        ASSERT_NE(info, nullptr);
        ASSERT_NO_FATAL_FAILURE(settleShown(info, "the passive bonus window"));
        ASSERT_NO_FATAL_FAILURE(expectMarginsAlike(info, {"#icon", "#title", "#desc", "#priceIcon", "#price"},
                                                   {"btnBuy", "btnClose"}, "slot " + std::to_string(slot)));
        ASSERT_NO_FATAL_FAILURE(clickButton(info, "btnClose"));
        ASSERT_TRUE(until(info, DialogWindow::HIDDEN));
    }
}

// The balance and the close button in the panel's top corner are not the offer's content.
TEST_P(WindowMargins, EachBuyWindowKeepsAlikeMarginsWhateverItsPicture) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    GameProperties::getInstance()->getProfile()->unlockBooster(Bonus::kArrow);
    ASSERT_NO_FATAL_FAILURE(playFirstLevel());
    const TK::Vector2<float> button = mode->getBoosterPanel()->getButtonCenter(Bonus::kArrow);
    clickDesignPoint(button);
    BuyBonusWindow* buy = mode->getBoosterBuyWindow();
    ASSERT_NO_FATAL_FAILURE(settleShown(buy, "the booster's buy window"));
    ASSERT_NO_FATAL_FAILURE(clickButton(buy, "btnClose"));
    ASSERT_TRUE(until(buy, DialogWindow::HIDDEN));
    for (int32_t bonus = 0; bonus < 5; ++bonus) {
        buy->setBonus(bonus, "panel", false);
        buy->setOrigin(button);
        ASSERT_NO_FATAL_FAILURE(settleShown(buy, "the booster's buy window"));
        ASSERT_NO_FATAL_FAILURE(expectMarginsAlike(buy, {"#icon", "#title", "#desc", "#priceIcon", "#price"},
                                                   {"btnBuy"}, "booster " + std::to_string(bonus)));
        ASSERT_NO_FATAL_FAILURE(clickButton(buy, "btnClose"));
        ASSERT_TRUE(until(buy, DialogWindow::HIDDEN));
    }
    // The same window selling more moves or more time.
    BuyMovesTimeWindow* limit = mode->getLimitBuyWindow();
    for (const int32_t kind : {BuyMovesTimeWindow::kMoves, BuyMovesTimeWindow::kTime}) {
        limit->open(kind);
        ASSERT_NO_FATAL_FAILURE(settleShown(limit, "the limit's buy window"));
        ASSERT_NO_FATAL_FAILURE(expectMarginsAlike(limit, {"#icon", "#title", "#desc", "#priceIcon", "#price"},
                                                   {"btnBuy"}, kind == BuyMovesTimeWindow::kMoves ? "moves" : "time"));
        ASSERT_NO_FATAL_FAILURE(clickButton(limit, "btnClose"));
        ASSERT_TRUE(until(limit, DialogWindow::HIDDEN));
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowMargins, ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace coursetest
