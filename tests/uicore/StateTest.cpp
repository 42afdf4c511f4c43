// Property changes and states: the step rule, entering with and without a transition, and states
// read from descriptions.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"

namespace {

using TK::Color;
using TK::UIState;
using V = TK::Vector2<float>;

// Checks how a property change moves a value over time and how widgets enter and finish states.
// The first tests call step() on a change that points at a local variable, so the arithmetic shows
// without a widget. The later ones go through setState(), setStateForcibly() and update(), or
// through build(), which turns Lua text into a widget tree. Trees from build() are not registered
// with the manager, so the tests that make them delete them.
class StateTest : public uitest::UiTest {};

// The expected values follow one rule: the time step is first taken off the remaining time, then
// the value covers step / remaining of the distance left. Over 0.5 s in steps of 0.1 s that is
// 0.1/0.4 of 1, giving 0.25, then 0.1/0.3 of 0.75, giving 0.5, and so on. The fourth step has a
// fraction of 1 and arrives, but the change stays active until the fifth finds no time left.
TEST_F(StateTest, StepTable) {
    struct Row {
        const char* name;
        float duration;
        std::vector<float> steps;
        std::vector<float> values;  // after each step, moving 0 -> 1
        std::vector<bool> active;
    };
    // The fraction is capped at 1, so a long step cannot overshoot: with 0.3 s and a step of 0.2 s
    // it would be 0.2/0.1 = 2. A zero step gives a fraction of 0 and uses up no time, so the 0.25
    // s step after two of them still moves 0.25/0.75 = 1/3.
    const Row rows[] = {
        {"even steps end one step early", 0.5f, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, {true, true, true, true, false}},
        {"zero duration ends at once", 0.0f, {0.1f, 0.1f}, {1.0f, 1.0f}, {false, false}},
        {"negative duration ends at once", -1.0f, {0.016f}, {1.0f}, {false}},
        {"one step larger than the rest", 1.0f, {0.5f, 0.25f, 1.0f}, {1.0f, 1.0f, 1.0f}, {true, true, false}},
        {"zero time steps do not move", 1.0f, {0.0f, 0.0f, 0.25f}, {0.0f, 0.0f, 1.0f / 3.0f}, {true, true, true}},
        {"a step longer than what remains reaches the value", 0.3f, {0.2f, 0.5f}, {1.0f, 1.0f}, {true, false}},
    };
    for (const Row& row : rows) {
        float value = 0.0f;
        UIState::PropertyChange<float> change(&value, 1.0f, row.duration);
        // A new change is active even with a zero or negative duration; it takes a step to end it.
        EXPECT_TRUE(change.isActive()) << row.name;
        for (size_t i = 0; i < row.steps.size(); ++i) {
            change.step(row.steps[i]);
            EXPECT_NEAR(value, row.values[i], 1e-5f) << row.name << " step " << i;
            EXPECT_EQ(change.isActive(), row.active[i]) << row.name << " step " << i;
        }
        if (!change.isActive()) {
            // Compared without a tolerance, because the ending step must assign the target and not
            // leave a rounding error from the earlier steps.
            EXPECT_EQ(value, 1.0f) << row.name << ": the end sets the value exactly";
        }
    }
}

// The change keeps a pointer to the property and reads it at each step, with no stored start
// value. The first step covers 0.25/0.75 of 100, about 33.3. After the reset to 0 the second
// covers 0.25/0.5 of the full distance, which is 50.
TEST_F(StateTest, StepMovesFromWhereverThePropertyIsNow) {
    V offset(0, 0);
    UIState::PropertyChange<V> change(&offset, V(100, -100), 1.0f);
    change.step(0.25f);
    EXPECT_NEAR(offset.x, 100.0f / 3.0f, 1e-4f);
    offset = V(0, 0);  // something else moved it
    change.step(0.25f);
    EXPECT_NEAR(offset.x, 50.0f, 1e-4f);
    EXPECT_NEAR(offset.y, -50.0f, 1e-4f);
}

// Channel steps are truncated to whole numbers, so a rising channel lags slightly: a quarter of
// 200 gives 49, not 50, and the fourth step stops at 199. The ending step sets the exact colour.
TEST_F(StateTest, ColourStepsUseWrappingChannelArithmetic) {
    struct Row {
        const char* name;
        Color from, to;
        std::vector<Color> after;  // five steps of 0.1 s over 0.5 s
    };
    // A falling channel takes its distance modulo 256. From 200 to 100 that is 156 upwards, so the
    // first step adds 38 to give 238, and the second passes 255 and lands on 20.
    const Row rows[] = {
        {"all channels rise", Color(0, 0, 0, 0), Color(200, 100, 40, 255),
         {Color(49, 24, 9, 62), Color(98, 48, 19, 125), Color(148, 73, 29, 189), Color(199, 99, 39, 254),
          Color(200, 100, 40, 255)}},
        {"a falling channel wraps until the end", Color(200, 0, 0, 0), Color(100, 0, 0, 0),
         {Color(238, 0, 0, 0), Color(20, 0, 0, 0), Color(59, 0, 0, 0), Color(99, 0, 0, 0), Color(100, 0, 0, 0)}},
    };
    for (const Row& row : rows) {
        Color colour = row.from;
        UIState::PropertyChange<Color> change(&colour, row.to, 0.5f);
        for (size_t i = 0; i < row.after.size(); ++i) {
            change.step(0.1f);
            EXPECT_EQ(colour.argb, row.after[i].argb) << row.name << " step " << i;
        }
        EXPECT_FALSE(change.isActive()) << row.name;
    }
}

TEST_F(StateTest, ReenteringRestartsAndForcingFinishes) {
    TK::UIWidget w("w", nullptr);
    w.addState("fade", uitest::transparencyState(&w, "fade", 0.0f, 1.0f));
    // An added state becomes current and is finished at once, so adding "onIdle" last leaves the
    // transparency at 1 as the starting point.
    w.addState("onIdle", uitest::transparencyState(&w, "onIdle", 1.0f, 0.0f));
    ASSERT_EQ(w.getTransparency(), 1.0f);

    w.setState("fade");
    w.update(0.25f);
    EXPECT_NEAR(w.getTransparency(), 2.0f / 3.0f, 1e-6f);
    w.setState("fade");  // again while running: full duration from the present value
    w.update(0.25f);
    // Entering again restores the full 1 s, so the step takes a third off 2/3 and leaves 4/9.
    // Without the restart it would take 0.25/0.5, a half, and leave 1/3.
    EXPECT_NEAR(w.getTransparency(), 4.0f / 9.0f, 1e-6f);
    EXPECT_EQ(w.getCurrentStateName(), "fade");

    w.setStateForcibly("fade");
    EXPECT_EQ(w.getTransparency(), 0.0f);

    // Only the current state steps: a left state stays where it stopped.
    w.setState("fade");
    // Puts the value back to 1 so that "fade" has a distance to cover and is still running when
    // "onIdle" replaces it. If it kept stepping, the last update would pull 0.7 towards 0.
    w.setTransparency(1.0f);
    w.update(0.25f);
    w.setStateForcibly("onIdle");
    w.setTransparency(0.7f);
    w.update(0.5f);
    EXPECT_EQ(w.getTransparency(), 0.7f);
}

TEST_F(StateTest, DescribedStates) {
    TK::UIWidget* root = build(R"(
UI = { id = "root", class = "UIWidget",
  childs = { { id = "panel", class = "UIWidget" } },
  states = {
    { id = "onIdle", propertyChanges = {
        { target = "root", property = "transparency", duration = 0.5, value = 1 },
        { target = "panel", property = "offset", transition = "linear", duration = 0.5, value = {10, -4} },
        { target = "panel", property = "color", duration = 0.5, value = {1, 2, 3, 4} },
        { target = "ghost", property = "transparency", value = 1 },
        { target = "panel", property = "scale", value = {2, 2} },
        { target = "panel", property = "size", value = {2, 2} } } },
    { id = "onIdle", propertyChanges = { { target = "root", property = "transparency", value = 0.1 } } },
    { propertyChanges = { { target = "root", property = "transparency", value = 0 } } },
    { id = "noChanges" },
    { id = "allBad", propertyChanges = { { target = "ghost", property = "transparency" } } },
    { id = "onHide", propertyChanges = { { target = "root", property = "transparency", duration = 1, value = 0 } } },
  },
  initialState = "onIdle",
}
)");
    ASSERT_NE(root, nullptr);
    TK::UIWidget* panel = root->findChild("panel");
    TK::UIState* idle = root->findState("onIdle");
    ASSERT_NE(idle, nullptr);
    // Of the six changes in the first "onIdle", those for "ghost", "scale" and "size" are refused
    // one by one. A state left with no change at all, such as "allBad", is not added.
    EXPECT_EQ(idle->getPropertyChanges().size(), 3u) << "the bad changes are dropped, the good ones stay";
    EXPECT_EQ(root->findState("noChanges"), nullptr);
    EXPECT_EQ(root->findState("allBad"), nullptr);
    EXPECT_EQ(root->getCurrentStateName(), "onIdle");
    EXPECT_EQ(root->getTransparency(), 1.0f) << "the first of two states of one name is kept";
    // The described durations are 0.5 s and no update() has run, so building must finish the
    // initial state at once.
    EXPECT_EQ(panel->getOffset(), V(10, -4));
    EXPECT_EQ(panel->getColor(), Color(1, 2, 3, 4));

    EXPECT_TRUE(lines->has("ERROR: ", "bad target widget specified 'ghost', widget 'root'"));
    EXPECT_TRUE(lines->has("ERROR: ", "bad property change specified 'scale', widget 'root'"));
    EXPECT_TRUE(lines->has("ERROR: ", "bad property change specified 'size', widget 'root'"));
    delete root;
}

TEST_F(StateTest, BuiltWidgetShowsTheEndOfItsLastState) {
    // Without "initialState" the default "onHide" is added last and the tree starts hidden.
    TK::UIWidget* hidden = build(R"(UI = { id = "w", class = "UIWidget",
        states = { { id = "onIdle", propertyChanges = { { target = "w", property = "transparency", duration = 2, value = 1 } } } } })");
    EXPECT_EQ(hidden->getCurrentStateName(), "onHide");
    EXPECT_FALSE(hidden->isShown());
    EXPECT_EQ(hidden->getTransparency(), 0.0f);
    delete hidden;

    // The widget is disabled, so the request for "onIdle" leads to "onDisable" instead, and its 2
    // s change is already at its end value.
    TK::UIWidget* disabled = build(R"(UI = { id = "w", class = "UIWidget", enabled = 0, initialState = "onIdle",
        states = { { id = "onDisable", propertyChanges = { { target = "w", property = "transparency", duration = 2, value = 0.5 } } } } })");
    EXPECT_EQ(disabled->getCurrentStateName(), "onDisable");
    EXPECT_EQ(disabled->getTransparency(), 0.5f);
    delete disabled;
}

}  // namespace
