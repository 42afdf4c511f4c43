// Progress bars (value clamping, fill crop with caps, thumb, drag, kinetic approach at several
// frame rates) and scroll areas (children moved by the bar, clip, wheel).
#include <cmath>

#include "FastSprite.h"
#include "WidgetLua.h"
#include "WidgetsTestSupport.h"
#include "ui/UIController.h"
#include "ui/UIProgressBar.h"
#include "ui/UIScrollArea.h"
#include "ui/UISprite.h"

using namespace widgetstest;

namespace {

// Bar tests share this fixture: build() loads a new widget tree for the test, returns the bar and
// keeps its two child sprites in the fields. The tree belongs to the UI, so these pointers hold
// only until the test destroys that tree.
class Bars : public WidgetTest {
protected:
    // A horizontal bar at (50, 100) whose fill is a 110 x 20 sprite (source 0..110 of the atlas
    // row) and whose thumb is a 10 x 20 sprite.
    TK::UIProgressBar* build(const std::string& keys) {
        addAtlas();
        addFile("test_sprites", "/sprites/test_sprites.lua",
                "fill = { Image0 = \"test_atlas\", SrcRect0 = {0, 0, 110, 20}, Size = {110, 20} }\n"
                "knob = { Image0 = \"test_atlas\", SrcRect0 = {0, 0, 10, 20}, Size = {10, 20} }\n");
        // The keys are spliced in between two commas, so they must hold at least one entry and no
        // trailing comma; an empty string would leave ", ," and the Lua table would not parse.
        load(root("{ id = \"bar\", class = \"UIProgressBar\", position = {50, 100}, bar = \"fill\", thumb = \"knob\", " +
                  keys + ", " + states("bar") +
                  ", childs = { { id = \"fill\", class = \"UISprite\", imagename = \"test_sprites\", tablename = \"fill\", " +
                  states("fill") + " }, { id = \"knob\", class = \"UISprite\", imagename = \"test_sprites\", "
                  "tablename = \"knob\", " + states("knob") + " } } }"));
        // The bar is looked up in top-level widget 0, so a test that builds more than once must
        // destroy the earlier tree first, or it would get the old bar again.
        auto* bar = dynamic_cast<TK::UIProgressBar*>(ui().getTopLevelWidgets()[0]->findChild("bar"));
        fill = dynamic_cast<TK::UISprite*>(bar->findChild("fill"));
        knob = dynamic_cast<TK::UISprite*>(bar->findChild("knob"));
        return bar;
    }
    TK::UISprite* fill = nullptr;
    TK::UISprite* knob = nullptr;
};

// NaN needs a case of its own because its comparisons with 0 and 1 are all false, so an ordinary
// clamp would let it through. The second half shows that a kinetic bar splits the value in two:
// setValue moves the target alone until frames run.
TEST_F(Bars, ValuesAreClampedAndNaNIsZero) {
    TK::UIProgressBar* bar = build("step = 0.15");
    const struct {
        float in, out;
    } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        bar->setValue(c.in);
        EXPECT_EQ(bar->getValue(), c.out) << c.in;
    }
    bar->setKinetic(true);
    // Sets the starting point without an approach. No frame runs after the next call, so 0.9 can
    // appear only as the target while the value is still 0.5.
    bar->setValueImmediately(0.5f);
    bar->setValue(0.9f);
    EXPECT_EQ(bar->getTarget(), 0.9f);
    EXPECT_EQ(bar->getValue(), 0.5f);
}

// With caps of 4 and 6 pixels the fill is 100 x value + 4 wide: 4, 54 and 104 at 0, 0.5 and 1. The
// thumb's formula gives -1 and 99 at the two ends, which are held to 4 and 95.
TEST_F(Bars, FillIsCroppedAfterItsStartCapAndTheThumbFollows) {
    TK::UIProgressBar* bar = build("lrOffsets = {4, 6}");
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(knob, nullptr);
    bar->setValue(0.5f);
    frame();
    // span 110 - 10 = 100: 100 x 0.5 + 4 pixels, and the source is cropped the same way.
    EXPECT_FLOAT_EQ(fill->getSprite()->getSize().x, 54.0f);
    EXPECT_FLOAT_EQ(fill->getSprite()->getSize().y, 20.0f);
    // The source is as wide as the sprite, 110, so equal crops of 54 show that the picture is cut
    // and not squeezed.
    EXPECT_FLOAT_EQ(fill->getSprite()->getFrameRect(0).right, 54.0f);
    // length = extent 110 - 10 = 100: 0.5 x 100 + 4 - 5.
    EXPECT_FLOAT_EQ(bar->getLength(), 100.0f);
    EXPECT_FLOAT_EQ(knob->getPosition().x, 49.0f);
    bar->setValue(0.0f);
    frame();
    EXPECT_FLOAT_EQ(fill->getSprite()->getSize().x, 4.0f) << "the start cap stays";
    EXPECT_FLOAT_EQ(knob->getPosition().x, 4.0f) << "the thumb stops at the start offset";
    bar->setValue(1.0f);
    frame();
    EXPECT_FLOAT_EQ(fill->getSprite()->getSize().x, 104.0f);
    EXPECT_FLOAT_EQ(knob->getPosition().x, 95.0f) << "at most length - half the thumb";

    // The pixels: the fill ends where the value says.
    bar->setValue(0.5f);
    frame();
    // The fill ends at x = 50 + 54 = 104, and the thumb covers about 99 to 109. The samples at 80
    // and 120 lie on either side of both, so the thumb can't decide the result.
    const testsupport::Image image = drawFrame();
    EXPECT_TRUE(testsupport::pixelNear(image, 50 + 30, 110, {255, 255, 255, -1}));
    EXPECT_TRUE(testsupport::pixelNear(image, 50 + 70, 110, {0, 0, 0, -1}));
}

// Without lrOffsets the length is the full 110 pixels, and the value is the pointer's distance
// from the bar's left edge divided by it. At x = 400 that is 350 / 110, held to 1; at x = 10 it is
// -40 / 110, held to 0. A locked bar stays at 0 throughout.
TEST_F(Bars, DraggingSetsTheValueFromThePointerUnlessLocked) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        TK::UIProgressBar* bar = build(locked ? "locked = 1" : "locked = 0");
        frame();
        move(75, 110);  // 25 pixels along a bar of length 110
        frame();
        press();
        frames(2);
        EXPECT_EQ(bar->isDragging(), !locked);
        EXPECT_NEAR(bar->getValue(), locked ? 0.0f : 25.0f / 110.0f, 1e-5f);
        move(400, 110);
        frame();
        EXPECT_EQ(bar->getValue(), locked ? 0.0f : 1.0f) << "beyond the end";
        move(10, 110);
        frame();
        EXPECT_EQ(bar->getValue(), 0.0f) << "before the start";
        release();
        frame();
        EXPECT_FALSE(bar->isDragging());
        // Frees widget slot 0 for the next build(), which looks there for its bar.
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

// The thumb follows only a press that began on the bar, and only while that press lasts: a press
// cut short with no release (the focus went, something else spent it) leaves the bar where it was
// and takes nothing from the next press.
TEST_F(Bars, OnlyItsOwnPressDragsTheBarWhileItLasts) {
    enum class Way { SlidOnto, TheFocusWent, Spent };
    const struct {
        Way way;
        const char* name;
    } cases[] = {
        {Way::SlidOnto, "pressed beside the bar and slid onto it"},
        {Way::TheFocusWent, "the focus went while it was dragged"},
        {Way::Spent, "spent by something else while it was dragged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TK::UIProgressBar* bar = build("locked = 0");
        frame();
        // The value expected once the press no longer counts: 0 where no drag may begin, 25 / 110
        // where the drag had already set it.
        float value = 0.0f;
        if (c.way == Way::SlidOnto) {
            move(75, 300);
            frame();
            press();
            frame();
            move(75, 110);
            frames(2);
        } else {
            move(75, 110);
            frame();
            press();
            frames(2);
            ASSERT_TRUE(bar->isDragging());
            value = 25.0f / 110.0f;
            if (c.way == Way::TheFocusWent)
                windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            else
                frameSpendingThePress();
            frame();
            if (c.way == Way::TheFocusWent)
                windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            // A drag still going would now give 90 / 110, so an unchanged 25 / 110 proves it has
            // ended. The focus is back by this point, so its absence is not what holds the bar
            // still.
            move(140, 110);
            frames(2);
        }
        EXPECT_FALSE(bar->isDragging());
        EXPECT_NEAR(bar->getValue(), value, 1e-5f) << "the bar stays where it was";
        // Checked before the release, because the capture has to end with the press itself and not
        // wait for the button to come up.
        EXPECT_EQ(ui().getCapturedWidget(), nullptr);
        release();
        frames(2);
        // A click beside the bar leaves it alone; its own press drags it again.
        move(140, 300);
        frame();
        press();
        frame();
        move(140, 110);
        frames(2);
        release();
        frame();
        EXPECT_NEAR(bar->getValue(), value, 1e-5f) << "a click beside the bar";
        move(95, 110);
        frame();
        press();
        frames(2);
        EXPECT_TRUE(bar->isDragging());
        EXPECT_NEAR(bar->getValue(), 45.0f / 110.0f, 1e-5f);
        release();
        frame();
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

// The gap to the target may never grow and the value may not leave 0..1, which rules out overshoot
// even at 10 frames a second, where each step is 0.1 s long.
TEST_F(Bars, KineticApproachConvergesAtEveryFrameRate) {
    for (int fps : {30, 60, 144, 10}) {
        SCOPED_TRACE(fps);
        TK::UIProgressBar* bar = build("kinetic = 1");
        frame();
        bar->setValue(1.0f);
        float previousGap = 1.0f;
        int frameCount = 0;
        // The limit counts frames, not time: 200 frames are 20 s at 10 frames a second but only
        // about 1.4 s at 144, so the highest rate has the least time to converge.
        for (; frameCount < 200 && std::fabs(1.0f - bar->getValue()) > 1e-3f; ++frameCount) {
            frame(1.0f / float(fps));
            const float v = bar->getValue();
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
            const float gap = std::fabs(1.0f - v);
            EXPECT_LE(gap, previousGap) << "frame " << frameCount;
            previousGap = gap;
        }
        EXPECT_LT(frameCount, 200);
        // Back to 0 over a second of frames.
        bar->setValue(0.0f);
        frames(fps, 1.0f / float(fps));
        EXPECT_NEAR(bar->getValue(), 0.0f, 1e-3f);
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

// This bar names no fill, so its length is 0 although its client rect is 20 wide. Dividing the
// pointer's distance by that length would give infinity or NaN; the drag must start and yet keep
// 0.5.
TEST_F(Bars, ABarWithoutLengthDragsWithoutNaN) {
    load(root("{ id = \"bar\", class = \"UIProgressBar\", position = {50, 100}, customClientRect = {0, 0, 20, 20}, " +
              states("bar") + " }"));
    auto* bar = dynamic_cast<TK::UIProgressBar*>(ui().getTopLevelWidgets()[0]->findChild("bar"));
    bar->setValue(0.5f);
    move(60, 110);
    frame();
    press();
    frames(3);
    EXPECT_TRUE(bar->isDragging());
    EXPECT_EQ(bar->getLength(), 0.0f);
    EXPECT_EQ(bar->getValue(), 0.5f);
}

class Scrolling : public WidgetTest {
protected:
    // A vertical area at (20, 20) with a 100 x 200 view over five 100-high lines (content 500;
    // picture-less sprite widgets, which have a size), and a bar beside it.
    void build(const std::string& areaKeys, int lines = 5, const std::string& barKeys = "") {
        std::string children;
        for (int i = 0; i < lines; ++i)
            children += "{ id = \"line" + std::to_string(i) + "\", class = \"UISprite\", position = {0, " +
                        std::to_string(i * 100) + "}, size = {100, 100}, " +
                        states("line" + std::to_string(i)) + " },";
        // The area's keys must not be empty, as a comma follows them, while the bar's keys may be,
        // since their comma is added only when needed. The trailing comma after the last line
        // widget is valid in a Lua table.
        load(root("{ id = \"area\", class = \"UIScrollArea\", position = {20, 20}, progressBar = \"bar\", " + areaKeys +
                  ", " + states("area") + ", childs = { " + children + " } }, "
                  "{ id = \"bar\", class = \"UIProgressBar\", position = {200, 20}, customClientRect = {0, 0, 20, 200}, "
                  "orientation = 1, " + barKeys + (barKeys.empty() ? "" : ", ") + states("bar") + " }"));
        area = dynamic_cast<TK::UIScrollArea*>(ui().getTopLevelWidgets()[0]->findChild("area"));
        bar = dynamic_cast<TK::UIProgressBar*>(ui().getTopLevelWidgets()[0]->findChild("bar"));
        // ASSERT macros need a function returning void, which is why the widgets are handed over
        // in fields and not returned.
        ASSERT_NE(area, nullptr);
        ASSERT_NE(bar, nullptr);
        frame();
    }
    float lineY(int i) { return area->findChild("line" + std::to_string(i))->getPosition().y; }
    TK::UIScrollArea* area = nullptr;
    TK::UIProgressBar* bar = nullptr;
};

// The hidden range is 500 - 200 = 300 pixels, and each child moves up by value x 300. At 1 the
// last line stands at 400 - 300 = 100, so its lower edge meets the view's at 200.
TEST_F(Scrolling, TheBarMovesEveryChildOverTheHiddenRange) {
    build("size = {100, 200}");
    EXPECT_EQ(area->getProgressBar(), bar);
    const TK::Rect clip = area->getClipRect();
    EXPECT_EQ(clip.left, 20.0f);
    EXPECT_EQ(clip.top, 20.0f);
    EXPECT_EQ(clip.right, 120.0f);
    EXPECT_EQ(clip.bottom, 220.0f);
    EXPECT_TRUE(area->findChild("line3")->isClipping()) << "children clip to the view";
    bar->setValue(0.5f);
    frame();
    EXPECT_FLOAT_EQ(lineY(0), -150.0f);
    bar->setValue(1.0f);
    frame();
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(lineY(i), float(i * 100) - 300.0f) << i;
}

// One line of 100 in a view of 200 hides nothing, so the frame puts the bar itself back to 0 as
// well as leaving the line in place.
TEST_F(Scrolling, ContentSmallerThanTheViewCannotScroll) {
    build("size = {100, 200}", 1);
    bar->setValue(1.0f);
    frame();
    EXPECT_EQ(bar->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(lineY(0), 0.0f);
}

TEST_F(Scrolling, WheelStepsTheBarAndScrolls) {
    for (bool kinetic : {false, true}) {
        SCOPED_TRACE(kinetic ? "kinetic bar" : "plain bar");
        build("size = {100, 200}", 5, kinetic ? "kinetic = 1" : "kinetic = 0");
        move(50, 50);
        frame();
        wheel(-1);  // towards the user: forward
        frame();
        // The settled value is compared because a kinetic bar's current value still lags after one
        // frame. No step key is given, so 0.15 is the default step.
        EXPECT_NEAR(bar->getSettledValue(), 0.15f, 1e-6f);
        // Gives the kinetic bar time to arrive; the line should then be at -45, with half a pixel
        // allowed for what is left of the approach.
        frames(60);
        EXPECT_NEAR(lineY(0), -0.15f * 300.0f, 0.5f);
        bar->setValueImmediately(0.1f);
        wheel(1);
        frame();
        EXPECT_EQ(bar->getSettledValue(), 0.0f) << "0.1 - 0.15 stops at 0";
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

// An unknown orientation name falls back to vertical. With no size given, the clip rect shrinks to
// the area's own position, (20, 20), with no width or height.
TEST_F(Scrolling, WithoutSizeTheAreaClipsToNothingAndIsVertical) {
    build("orientation = \"diagonal\"");
    EXPECT_FALSE(area->isHorizontal());
    const TK::Rect clip = area->getClipRect();
    EXPECT_EQ(clip.left, 20.0f);
    EXPECT_EQ(clip.right, 20.0f);
    EXPECT_EQ(clip.top, 20.0f);
    EXPECT_EQ(clip.bottom, 20.0f);
}

}  // namespace
