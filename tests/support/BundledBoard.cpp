/*
 * Builds the engine managers, then a board with its renderer, and drives both by hand in fixed
 * steps. The order of calls is the constructor, create, load, and then clicks and steps, since
 * load and step use the field that create makes. Effects advance only through step, as the
 * particle system's own updating is switched off.
 */
#include "support/BundledBoard.h"

#include "Behavior.h"
#include "ChipSelector.h"
#include "Random.h"
#include "TaskManager.h"
#include "animationeditor/SpriteXmlCache.h"

namespace testsupport {

BundledBoard::BundledBoard() {
    textures = std::make_unique<TK::TextureManager>();
    sprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    fastSprites = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
    fonts = std::make_unique<TK::UIFontManager>();  // chain bombs count down in text
    factory = std::make_unique<TK::ObjectFactory>();
    particles = std::make_unique<TK::ParticleSystem>();
    particles->setAutoUpdate(false);
}

BundledBoard::~BundledBoard() {
    // The renderer was built on the field's pointer, so it goes before the field.
    renderer.reset();
    field.reset();
    chips.reset();
    clearChipSelectorCache();
    clearBehaviorRegistry();  // the registered prototypes hold sprites
    TK::clearFixedRandomSeed();
    particles.reset();
    factory.reset();
    AE::clearSpriteXmlCache();
    fonts.reset();
    fastSprites.reset();
    sprites.reset();
    if (device)
        device->releaseBatchData();
    textures.reset();
}

void BundledBoard::create(uint32_t seed, int screenWidth) {
    // Set before the chips and the field are built, so that random numbers drawn from here on
    // follow the seed.
    TK::setFixedRandomSeed(seed);
    chips = std::make_unique<ChipManager>();
    gameLevel.setMode(&mode);
    field = std::make_unique<GameField>(&gameLevel);
    renderer = std::make_unique<GameFieldRenderer>(field.get());
    field->setRenderer(renderer.get());
    const int cellSize = field->getCellSize();
    // With 8 columns of 64 on a screen 640 wide, x is (640 - 512) / 2 = 64 and y is 32 - 64 = -32.
    // The negative y allows for rows that count from 1.
    renderer->setFieldOffset(
        TK::Point((screenWidth - field->getGridWidth() * cellSize) / 2, cellSize / 2 - cellSize));
}

::testing::AssertionResult BundledBoard::load(const std::string& level) {
    if (!field->loadLevel(level))
        return ::testing::AssertionFailure() << "cannot load " << level;
    if (!untilStill())
        return ::testing::AssertionFailure() << level << " never comes to rest";
    return ::testing::AssertionSuccess();
}

void BundledBoard::step(float dt) {
    field->update(dt);
    renderer->updateDistortion(dt);
    particles->update(dt);
}

bool BundledBoard::still() const {
    // The first two conditions keep a board that has not begun or fully appeared from passing as
    // one at rest.
    return field->isLevelBegun() && field->isAppearanceFinished() && !field->isSettling() &&
           !field->getTaskManager()->hasTasks() && !field->hasFallingChips() && !field->isSuspended();
}

bool BundledBoard::untilStill(int limit) {
    // The default limit of 3600 steps is 60 seconds of game time.
    for (int i = 0; i < limit; ++i) {
        step();
        if (still())
            return true;
    }
    return false;
}

void BundledBoard::click(int x, int y) {
    field->onCellClicked(TK::Point(x, y), true);
    step();
}

}  // namespace testsupport
