// A chip's look in each state, read back from the GL frame: idle, selected, in a group, in its
// hotspot window, marked for detonation (alone and with the select look), a layered chip showing
// both layers, and the board's fade-in as opacity.
#include <gtest/gtest.h>

#include <string>

#include "Behavior.h"
#include "LooksTestSupport.h"

using looks::LooksFixture;
using testsupport::Rgba;

namespace {

// The fourth entry of each look is its layer. The expected pixels below need s_fuse to paint just
// the right half of the cell, so the look under it stays readable on the left. The chain in
// Chained uses the same sprite as an idle look, one layer set above the red one.
const char* kPixelPrototypes = R"lua(
ChipPrototypes = {
  { Name = "Plain", Behavior = {
      { Name = "Simple", MultipleColors = true,
        OnIdleDrawables = { { "Sprite", "looks", "s_idle", 0 } },
        OnSelectDrawables = { { "AnimSprite", "looks", "s_sel", 0 } },
        HotspotDrawables = { { "Sprite", "looks", "s_hot", 0, 1 } },
        InGroupDrawables = { { "Sprite", "looks", "s_group", 0, 1 } },
        OnDetonateDrawables = { { "Sprite", "looks", "s_fuse", 6, 1 } } } } },
  { Name = "Chained", Behavior = {
      { Name = "Simple", MultipleColors = true, OnIdleDrawables = { { "Sprite", "looks", "s_idle", 0 } } },
      { Name = "Chain", MultipleColors = 0, OnIdleDrawables = { { "Sprite", "looks", "s_fuse", 5 } } } } },
}
)lua";

// The -1 leaves alpha out of the comparison, so these match on red, green and blue alone.
const Rgba kRed{255, 0, 0, -1};
const Rgba kGreen{0, 255, 0, -1};
const Rgba kBlue{0, 0, 255, -1};
const Rgba kYellow{255, 255, 0, -1};
const Rgba kWhite{255, 255, 255, -1};
const Rgba kBlack{0, 0, 0, -1};

}  // namespace

TEST_F(LooksFixture, EachStateShowsItsLookInTheFrame) {
    start(kPixelPrototypes, "chipHotspotDelayCoeff = 1, chipHotspotAnimationSpeed = 1, chipHotspotPeriod = 5");
    // At 0.25 the chip at (0.5, 0.5), with window [0, 1), is in its hotspot, while those at (3.5,
    // 2.5), with window [2.5, 3.5), are not.
    field->setHotspotTimer(0.25f);
    // Chips away from the top-left corner are outside the hotspot window [0.5 (px + py - 1), + 1).
    struct State {
        const char* name;
        const char* prototype;
        // The position picks the hotspot window only; where the chip lands in the frame comes from
        // the draw call.
        float px, py;
        bool selected, inGroup, detonate;
        // Expected colours of the two halves: they differ where the white sprite lies over another
        // look. Selection wins over the group look, but a detonation mark adds to what is shown.
        Rgba left, right;
    } states[] = {
        {"idle", "Plain_R", 3.5f, 2.5f, false, false, false, kRed, kRed},
        {"selected", "Plain_R", 3.5f, 2.5f, true, false, false, kGreen, kGreen},
        {"in group", "Plain_R", 3.5f, 2.5f, false, true, false, kBlue, kBlue},
        {"hotspot", "Plain_R", 0.5f, 0.5f, false, false, false, kYellow, kYellow},
        {"detonate", "Plain_R", 3.5f, 2.5f, false, false, true, kRed, kWhite},
        {"selected and detonate", "Plain_R", 3.5f, 2.5f, true, false, true, kGreen, kWhite},
        {"selected in group", "Plain_R", 3.5f, 2.5f, true, true, false, kGreen, kGreen},
        {"layered", "Chained_R", 3.5f, 2.5f, false, false, false, kRed, kWhite},
    };
    // Each state takes one more 16-pixel column, so eight rows need a frame at least 128 pixels
    // wide.
    constexpr int kCount = sizeof(states) / sizeof(states[0]);
    Chip* chip[kCount];
    for (int i = 0; i < kCount; ++i) {
        chip[i] = newChip(states[i].prototype, states[i].px, states[i].py);
        ASSERT_NE(chip[i], nullptr) << states[i].name;
        chip[i]->selected = states[i].selected;
        chip[i]->inGroup = states[i].inGroup;
        chip[i]->detonateMark = states[i].detonate ? 1 : 0;
    }
    beginFrame();
    // Starting at row 8, the 16-pixel chips cover rows 8 to 23, which leaves rows 4 and 28 clear
    // for the background checks.
    for (int i = 0; i < kCount; ++i)
        chip[i]->behaviors.draw(renderer.get(), field.get(), chip[i], float(i * looks::kCell), 8.0f);
    testsupport::Image frame = endFrame();
    for (int i = 0; i < kCount; ++i) {
        const int x = i * looks::kCell;
        // Offsets 4 and 12 are the middles of the cell's halves, away from the edges where
        // neighbouring chips meet.
        EXPECT_TRUE(testsupport::pixelNear(frame, x + 4, 16, states[i].left)) << states[i].name;
        EXPECT_TRUE(testsupport::pixelNear(frame, x + 12, 16, states[i].right)) << states[i].name;
    }
    // Nothing outside the chip squares.
    EXPECT_TRUE(testsupport::pixelNear(frame, 8, 4, kBlack));
    EXPECT_TRUE(testsupport::pixelNear(frame, 8, 28, kBlack));
}

TEST_F(LooksFixture, TheBoardFadeInIsTheOpacityOfEveryShownLook) {
    start(kPixelPrototypes);
    Chip* idle = newChip("Plain_R", 3.5f, 2.5f);
    Chip* marked = newChip("Plain_R", 3.5f, 2.5f);
    marked->detonateMark = 1;
    // The fade is set after both chips exist and before they are drawn, so it has to reach looks
    // already created.
    level.setFade(0.5f);
    beginFrame();
    idle->behaviors.draw(renderer.get(), field.get(), idle, 0.0f, 0.0f);
    marked->behaviors.draw(renderer.get(), field.get(), marked, 32.0f, 0.0f);
    testsupport::Image frame = endFrame();
    // Half of 255 over the black background is 127.5, rounded to 128.
    EXPECT_TRUE(testsupport::pixelNear(frame, 8, 8, {128, 0, 0, -1}));
    // The fuse leaves this half uncovered, so the marked chip matches the idle one here.
    EXPECT_TRUE(testsupport::pixelNear(frame, 32 + 4, 8, {128, 0, 0, -1}));
    // Half-white over half-red: red 0.5 × 255 + 0.5 × 128, green and blue 0.5 × 255.
    EXPECT_TRUE(testsupport::pixelNear(frame, 32 + 12, 8, {191, 127, 127, -1}));
    level.setFade(1.0f);
}
