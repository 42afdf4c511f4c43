// The options window's rows as a player sees them, opened from the main menu twice (closed with
// its X between) in windows and on full screens of three sizes: the check boxes, the sound bar,
// the music bar, the reset and authors buttons and the accept and close buttons stand one under
// another with even room between them, each row's rectangle measured from the drawn frame.
#include "MapTestSupport.h"
#include "support/DrawnInks.h"

using namespace maptest;

namespace {

// Gaps between rows may differ by this many pixels at most; none may be smaller than kLeast.
constexpr int kUneven = 10;
constexpr int kLeast = 24;

class OptionsLayout : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
public:
    // A row of the window: its widgets and its scene nodes, drawn as one rectangle.
    struct Row {
        const char* name;
        std::vector<const char*> widgets;
        std::vector<const char*> nodes;
    };

    DrawnRect drawnRow(OptionsWindow* options, const Row& row) {
        DrawnRect area;
        for (const char* name : row.widgets) {
            TK::UIWidget* widget = options->getWidget()->findChild(name);
            EXPECT_NE(widget, nullptr) << name;
            if (widget)
                area = testsupport::unionOf(area, drawnRect(widget));
        }
        for (const char* name : row.nodes) {
            AE::ISceneNode* node = options->getScene() ? options->getScene()->findNode(name) : nullptr;
            EXPECT_NE(node, nullptr) << name;
            if (node)
                area = testsupport::unionOf(area, drawnRect(node));
        }
        return area;
    }

    void expectEvenRows(OptionsWindow* options, const std::string& when) {
        SCOPED_TRACE(when);
        const Row rows[] = {
            {"check boxes", {"checkFullScreen", "checkGameCursor"}, {"fullLabel", "cursorLabel"}},
            {"sounds", {}, {"soundLabel", "#soundBar"}},
            {"music", {}, {"musicLabel", "#musicBar"}},
            {"reset and authors", {"btnReset", "btnAuthors"}, {}},
            {"accept and close", {"btnAccept", "btnClose"}, {}},
        };
        std::vector<DrawnRect> areas;
        for (const Row& row : rows) {
            areas.push_back(drawnRow(options, row));
            ASSERT_FALSE(areas.back().empty()) << row.name << " is not drawn";
        }
        int least = 1 << 20, most = -1;
        std::string report;
        for (size_t i = 1; i < areas.size(); ++i) {
            const int gap = areas[i].top - areas[i - 1].bottom - 1;
            least = std::min(least, gap);
            most = std::max(most, gap);
            report += std::string(" ") + rows[i - 1].name + " " + areas[i - 1].text() + " -" + std::to_string(gap) +
                      "-";
        }
        report += std::string(" ") + rows[std::size(rows) - 1].name + " " + areas.back().text();
        EXPECT_GE(least, kLeast) << report;
        EXPECT_LE(most - least, kUneven) << report;
        if (HasFailure())
            testsupport::writePng(drawnFrame(), testsupport::currentTestName() + "." + when);
    }
};

TEST_P(OptionsLayout, TheRowsStandOneUnderAnotherWithEvenRoom) {
    windowWidth = GetParam().x;
    windowHeight = GetParam().y;
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    OptionsWindow* options = OptionsWindow::instancePointer();
    ASSERT_NE(options, nullptr);
    for (const char* when : {"opened", "opened again"}) {
        ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnOptions"));
        ASSERT_TRUE(until(options, DialogWindow::SHOWN));
        steps(20);  // the widgets have faded in
        ASSERT_NO_FATAL_FAILURE(expectEvenRows(options, when));
        ASSERT_NO_FATAL_FAILURE(clickWidget(options->getWidget(), "btnClose"));
        ASSERT_TRUE(until(options, DialogWindow::HIDDEN)) << "the options close";
    }
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, OptionsLayout,
                         ::testing::Values(TK::Point(800, 600), TK::Point(1366, 768), TK::Point(1920, 1080)), displayName);

}  // namespace
