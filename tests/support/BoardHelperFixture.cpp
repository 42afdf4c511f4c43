/*
 * Starts a level on a board given as script text and runs frames until nothing moves, so that a
 * test acts on a resting board. startBoard has to come first, because it sets the field that the
 * waiting loop reads.
 */
#include "support/BoardHelperFixture.h"

#include "TaskManager.h"

namespace testsupport {

void BoardHelperFixture::startBoard(leveltest::RecordingMode& mode, int width, int height, const std::string& levelText,
                                    const std::string& prototypes, bool chipLooks) {
    addResource("gamefield_lua", boardtest::testParameters(width, height));
    addResource("chip_prototypes_lua", prototypes);
    addResource("test_level_lua", levelText);
    chips.reset();
    clearChipSelectorCache();
    clearBehaviorRegistry();
    if (chipLooks)
        spriteManager = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    chips = std::make_unique<ChipManager>();
    if (chipLooks)
        spriteManager.reset();
    makeLevel(&mode, false);
    // A failed assertion only leaves this function: field keeps its earlier value and the calling
    // test runs on.
    ASSERT_TRUE(mode.started);
    field = level->getField();
    untilBegun();
    untilStill();
    mode.calls.clear();
}

void BoardHelperFixture::untilStill(int limit) {
    // The frame comes before the check, so a board already at rest still advances by one.
    for (int i = 0; i < limit; ++i) {
        frame();
        if (!field->isSettling() && !field->getTaskManager()->hasTasks() && !field->hasFallingChips())
            return;
    }
    ADD_FAILURE() << "the board did not come to rest: " << boardtest::picture(*field);
}

}  // namespace testsupport
