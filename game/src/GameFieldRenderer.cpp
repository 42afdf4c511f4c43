/*
 * Draws a GameField under one board transform: tiles and shadows first, then chips, board effects,
 * the hint, particles, distortions and scene effects. Drawables that wait for layer order collect
 * in mDeferred during a frame and are sorted, drawn and dropped before it ends. updateDistortion
 * moves time on for the blind-tile animation, torches, distortions and scene effects, separately
 * from render. Without a sprite manager no sprites are loaded and render draws the scene effects
 * alone. setFieldOffset places the board on the screen, and resetForLevel drops what belonged to
 * the previous level.
 */
#include "GameFieldRenderer.h"

#include <algorithm>
#include <cstdio>

#include "Assert.h"
#include "BehaviorsGroup.h"
#include "Behavior.h"
#include "Chip.h"
#include "ChipManager.h"
#include "Color.h"
#include "Drawable.h"
#include "FieldHint.h"
#include "GameField.h"
#include "GameState.h"
#include "GameStateManager.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteManager.h"
#include "game_level/EffectList.h"
#include "game_level/FieldEffects.h"

namespace {

using SpriteManager = TK::SpriteManager<TK::Sprite>;

// The torch spawner's clock, shared by every renderer.
float sTorchTimer = 0.0f;

// Scales TK::rand() by 32767, so a draw of 16384 gives about 0.5.
float randomUnit() { return static_cast<float>(TK::rand()) / 32767.0f; }

}  // namespace

// Falls back to fully opaque when there is no state manager or no current state.
float GameFieldRenderer::getScreenAlpha() {
    const GameStateManager* states = GameStateManager::instancePointer();
    const IGameState* state = states ? states->getCurrentState() : nullptr;
    return state ? state->getScreenAlpha() : 1.0f;
}

GameFieldRenderer::GameFieldRenderer(GameField* field, WithoutContent) : mField(field) { createLists(false); }

GameFieldRenderer::GameFieldRenderer(GameField* field) : mField(field) {
    // A board played without a sprite manager (the rules alone, in tests and tools) draws nothing.
    SpriteManager* sprites = SpriteManager::instancePointer();
    // Runs before the early return because render and updateDistortion use mEffects without a null
    // check.
    createLists(sprites != nullptr);
    if (!sprites)
        return;
    mHasContent = true;
    loadCellSprites();
    mBlindTile = sprites->createSpriteFromScript("game_field_sprites", "s_blind_tile", "default");
    mBlindAnimation = std::make_unique<TK::SpriteAnimation>();
    mBlindTile->bindAnimation(*mBlindAnimation);
    mBlindAnimation->loadFromScript("game_field_sprites", "s_blind_tile", "default");
    mBlindTimer = 0.0f;

    createShadowSprites();
    if (TK::ParticleSystem* particles = TK::ParticleSystem::instancePointer()) {
        // Kept as a template: addCrackEffect takes its name, or copies it, for each crack. If
        // loading fails it stays null and cracks are simply not shown.
        mCrackEffect = particles->createParticleFX("explosion_orange_tile_fx", false);
        if (!mCrackEffect)
            TK::logLine("ERROR: Fail to load particle from explosion_orange_tile_fx; cells crack without an effect");
    }
}

// The slots of mStrategies are the strategy numbers given to addDistortion: 0 for explosions, as
// destroyChip passes, and 1 for torches, as spawnTorches passes.
void GameFieldRenderer::createLists(bool withSprites) {
    mDeferred.reserve(kDeferredCapacity);
    mStrategies[0] = std::make_unique<DistortionFromExplosionStrategy>(withSprites);
    mStrategies[1] = std::make_unique<DistortionFromTorchStrategy>(withSprites);
    mDistortionStrength = 1.0f;
    mTransform = TK::Transform2D();
    mDistortions.reserve(kDistortionCapacity);
    mEffects = std::make_unique<EffectList>();
}

GameFieldRenderer::~GameFieldRenderer() {
    mEffects.reset();
    mBlindAnimation.reset();
    // Sprites go back to the manager that made them. The manager may not exist, either because the
    // board was built without one or because it is already gone, so it is looked up without being
    // required.
    if (SpriteManager* sprites = SpriteManager::instancePointer()) {
        for (TK::Sprite* sprite : mCellSprites)
            sprites->destroySprite(sprite);
        for (TK::Sprite* sprite : mShadows)
            sprites->destroySprite(sprite);
        if (mBlindTile)
            sprites->destroySprite(mBlindTile);
    }
    if (mCrackEffect)
        if (TK::ParticleSystem* particles = TK::ParticleSystem::instancePointer())
            particles->releaseParticleFX(mCrackEffect);
}

// Loads one sprite per entry of "CellSprites". The order matters: drawCell takes the sprite for
// solidity n from index n - 1.
void GameFieldRenderer::loadCellSprites() {
    TK::LuaScript2 lua;
    if (!lua.load("cells_lua", "default"))
        TK::reportAssert("TK", "Failed to load script", __FILE__, __LINE__);
    if (!lua.openTable("CellSprites"))
        TK::reportAssert("TK", "Failed to open table", __FILE__, __LINE__);
    SpriteManager* sprites = SpriteManager::getInstance();
    for (auto it = lua.begin(); it != lua.end(); ++it) {
        if (!lua.openCurrentTable())
            TK::reportAssert("TK", "Failed to open table", __FILE__, __LINE__);
        std::string file, table;
        lua.getString("file", &file);
        lua.getString("table", &table);
        mCellSprites.push_back(sprites->createSpriteFromScript(file, table, "default"));
        // Balances openCurrentTable; without it the next step of the loop would run inside the
        // entry's table.
        lua.closeTable();
    }
    lua.closeTable();
}

// Makes one shadow sprite per column, indexed by x, so column 7 uses "s_p_7_shadows_psd". Without
// a field there are none.
void GameFieldRenderer::createShadowSprites() {
    SpriteManager* sprites = SpriteManager::getInstance();
    const int columns = mField ? mField->getGridWidth() : 0;
    mShadows.reserve(static_cast<size_t>(columns));
    char table[48];
    for (int x = 0; x < columns; ++x) {
        std::snprintf(table, sizeof table, "s_p_%d_shadows_psd", x);
        mShadows.push_back(sprites->createSpriteFromScript("game_field_sprites", table, "default"));
    }
}

void GameFieldRenderer::setFieldOffset(const TK::Point& point) {
    const float cellSize = mField ? static_cast<float>(mField->getCellSize()) : 0.0f;
    // The board origin lies one cell below the given point: offset (10, 20) with cell size 43
    // gives (10, 63). Row 1 is drawn 43 pixels further down, at 106.
    mTransform.position = TK::Vector2<float>(static_cast<float>(point.x), static_cast<float>(point.y) + cellSize);
}

// Finds the screen box around all tiles of solidity 1 or more. A single tile at (2, 3) with cell
// size 43 and origin (0, 0) gives (86, 129) to (129, 172). Without tiles it returns false and
// leaves rect unchanged.
bool GameFieldRenderer::getTilesRect(TK::Rect& rect) const {
    if (!mField || !mField->hasCells())
        return false;
    // The bounds start inverted, so the first tile found sets all four, and right staying at -1
    // means there was none.
    int left = mField->getGridWidth(), top = mField->getGridHeight() + 1, right = -1, bottom = -1;
    for (int y = 1; y <= mField->getGridHeight(); ++y)
        for (int x = 0; x < mField->getGridWidth(); ++x)
            if (mField->getSolidity(x, y) >= 1) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return false;
    const float size = static_cast<float>(mField->getCellSize());
    const TK::Vector2<float>& origin = mTransform.position;
    rect.set(origin.x + static_cast<float>(left) * size, origin.y + static_cast<float>(top) * size,
             origin.x + static_cast<float>(right + 1) * size, origin.y + static_cast<float>(bottom + 1) * size);
    return true;
}

bool GameFieldRenderer::isBlindTilePlaying() const { return mBlindAnimation && mBlindAnimation->isPlaying(); }

void GameFieldRenderer::updateDistortion(float dt) {
    if (mBlindAnimation && mField) {
        mBlindTimer += dt;
        const float period = mField->getCellHotspotPeriod();
        // Once per period the animation is rewound and started. The timer is cleared only at the
        // end of this block, so playback also advances in the frame that starts it.
        if (period < mBlindTimer) {
            mBlindAnimation->setTime(0.0f);
            mBlindAnimation->play();
        }
        if (mBlindAnimation->isPlaying())
            mBlindAnimation->update(dt);
        if (period < mBlindTimer)
            mBlindTimer = 0.0f;
    }

    // New torch distortions are added before the loop below, so they already lose dt in this
    // frame.
    spawnTorches(dt);

    for (size_t i = 0; i < mDistortions.size();) {
        DistortionRecord& record = mDistortions[i];
        record.timeLeft -= dt;
        if (record.timeLeft < 0.0f) {
            // Erasing shifts the next record into index i, so i must not advance. The reference to
            // the erased record must not be used afterwards, hence the continue.
            mDistortions.erase(mDistortions.begin() + static_cast<long>(i));
            continue;
        }
        strategyFor(record.strategy)->update(record, dt);
        ++i;
    }

    mEffects->update(dt);
}

// Adds a batch of flames each time the shared clock passes half of a period drawn anew on every
// call. The same period becomes the flames' lifetime, so batches overlap: a period of 1.2 fires
// after 0.6 seconds and its flames last 1.2.
void GameFieldRenderer::spawnTorches(float dt) {
    const float period = 1.0f + 0.5f * randomUnit();
    sTorchTimer += dt;
    if (sTorchTimer <= period / 2.0f)
        return;
    sTorchTimer = 0.0f;
    if (!mField)
        return;
    const float cellSize = static_cast<float>(mField->getCellSize());
    for (const TK::Vector2<float>& torch : mTorches) {
        // Drawn under the board transform, so the flame is placed in board pixels.
        const TK::Vector2<float> at((torch.x + randomUnit()) * cellSize, torch.y * cellSize);
        const float w = 0.25f + 0.2f * randomUnit();
        const float h = 0.25f + 0.2f * randomUnit();
        addDistortion(at, TK::Vector2<float>(w, h), period, 1);
    }
}

// addDistortion stores the strategy number unchecked, so a bad one is reported here, when its
// record is next updated or drawn.
DistortionStrategy* GameFieldRenderer::strategyFor(int index) const {
    if (index != 0 && index != 1)
        TK::reportAssert("TK", "Bad distortion strategy specified", __FILE__, __LINE__);
    return mStrategies[index].get();
}

void GameFieldRenderer::addCrackEffect(const TK::Point& position) {
    TK::ParticleSystem* particles = TK::ParticleSystem::instancePointer();
    if (!mCrackEffect || !particles)
        return;
    // A finished crack effect goes back to the system's pool; the next one is taken from there.
    TK::ParticleFX* effect = particles->createParticleFX(mCrackEffect->getName(), false);
    // If no effect can be had by name, one is copied from the template.
    if (!effect)
        effect = particles->createParticleFX(*mCrackEffect);
    effect->setPosition(static_cast<float>(position.x), static_cast<float>(position.y));
    // Layer 1 is rendered between the tiles and the chips, so a crack shows on its tile but
    // beneath the chip.
    particles->registerForLayer(effect, 1);
}

void GameFieldRenderer::addDistortion(const TK::Vector2<float>& position, const TK::Vector2<float>& size,
                                      float duration, int strategy) {
    DistortionRecord record;
    record.position = position;
    record.size = size;
    record.duration = duration;
    record.timeLeft = duration;
    record.strategy = strategy;
    mDistortions.push_back(record);
}

void GameFieldRenderer::addSceneEffect(const std::string& sceneKey, const TK::Vector2<float>& position, int layer,
                                       float delay) {
    mEffects->add(new SceneEffect(layer, sceneKey, position, delay, "init"));
}

// Only the raw pointer is kept until drawDeferred, so the drawable must live until then. The layer
// is read now; changing it later in the frame has no effect on the order.
void GameFieldRenderer::queueDrawable(Drawable* drawable, float x, float y) {
    if (!drawable)
        return;
    mDeferred.push_back(DeferredDraw{drawable, x, y, drawable->getLayer()});
}

// The torch list and loaded sprites stay. Clearing mReportedBadKind lets the next level log its
// own first bad tile.
void GameFieldRenderer::resetForLevel() {
    mDistortions.clear();
    mEffects->clear();
    mDeferred.clear();
    mReportedBadKind = false;
}

void GameFieldRenderer::render() {
    // This path sets no board transform, so the scene effects are drawn under whatever transform
    // is current.
    if (!mHasContent || !mField) {
        mEffects->draw();
        return;
    }
    TK::RenderSystem* device = TK::RenderSystem::getInstance();
    // Read once per frame so that tiles, particles and board effects all fade by the same amount.
    mFrameAlpha = getScreenAlpha();
    // Restored at the end; otherwise whatever is drawn after the board would be shifted by its
    // offset.
    const TK::Transform2D saved = device->getTransform();
    device->setTransform(mTransform);

    if (mField->hasCells())
        for (int y = 1; y <= mField->getGridHeight(); ++y)
            for (int x = 0; x < mField->getGridWidth(); ++x)
                drawCell(*mField->getCell(x, y), x, y);

    TK::ParticleSystem* particles = TK::ParticleSystem::getInstance();
    particles->renderLayer(1, mFrameAlpha);

    if (ChipManager* chips = mField->getChipManager())
        for (size_t i = 0; i < chips->getChipCount(); ++i) {
            Chip* chip = chips->getChip(i);
            // Destroyed chips can still be in the manager's list, so they are passed over here.
            if (!chip->destroyed)
                drawChip(chip);
        }

    for (const FieldEntry& entry : mField->getEffects()) {
        if (!entry.drawable)
            continue;
        entry.drawable->setAlpha(mFrameAlpha);
        mDeferred.push_back(DeferredDraw{entry.drawable.get(), entry.x, entry.y, entry.layer});
    }

    // Must come after the chips and board effects have been handled, and before the hint, which is
    // meant to lie over them.
    drawDeferred();
    if (FieldHint* hint = mField->getHint())
        hint->draw();
    particles->renderLayer(0, mFrameAlpha);
    drawDistortions();
    mEffects->draw();

    device->setTransform(saved);
}

// Draws a hole's shadow or a tile. While the cell's animation runs, the animated position replaces
// the grid position.
void GameFieldRenderer::drawCell(Cell& cell, int x, int y) {
    const int cellSize = mField->getCellSize();
    const float size = static_cast<float>(cellSize);
    const TK::Vector2<float> grid(static_cast<float>(x * cellSize), static_cast<float>(y * cellSize));
    const bool animating = cell.animation && !cell.animation->isFinished();
    const TK::Vector2<float> at = animating ? cell.position : grid;
    // The frame alpha replaces the cell colour's own alpha; 0.5 gives 127.
    const TK::Color colour(cell.color.getRed(), cell.color.getGreen(), cell.color.getBlue(),
                           static_cast<uint8_t>(mFrameAlpha * 255.0f));
    const int kind = cell.solidity;

    if (kind <= 0) {
        const Cell* above = mField->getCell(x, y - 1);
        // A hole shows a shadow only directly beneath a tile. The test on y - 1 keeps the hidden
        // spawn row from casting one onto row 1.
        if (y - 1 >= 1 && above && above->solidity >= 1 && static_cast<size_t>(x) < mShadows.size())
            mShadows[static_cast<size_t>(x)]->setPosition(at).setAngle(cell.angle).setColor(colour).render();
        return;
    }
    // With three sprites loaded, solidity 4 ends here. Only the first such cell of a level is
    // logged, to keep the log from filling every frame.
    if (static_cast<size_t>(kind) > mCellSprites.size()) {
        // A level asking for a tile the content does not have: the cell stays bare.
        if (!mReportedBadKind)
            TK::logf("ERROR: Cell (%d, %d) has Solidity %d but \"cells_lua\" has only %d tiles", x, y, kind,
                     static_cast<int>(mCellSprites.size()));
        mReportedBadKind = true;
        return;
    }
    if (kind == 1)
        mCellSprites[0]
            ->setPosition(at)
            .setSize(size, size)
            .setRotationCenter(size / 2.0f, size / 2.0f)
            .setAngle(cell.angle)
            .setColor(colour)
            .render();
    else if (kind <= 3)
        mCellSprites[static_cast<size_t>(kind - 1)]
            ->setPosition(at)
            .setSize(size, size)
            .setAngle(cell.angle)
            .setColor(colour)
            .render();
    // The overlay is placed at the grid position, so it is left out while the tile is animated
    // away from it.
    if (kind >= 2 && !animating && isBlindTilePlaying())
        mBlindTile->setPosition(grid).setSize(size, size).render();
}

void GameFieldRenderer::drawChip(Chip* chip) {
    const int cellSize = mField->getCellSize();
    const float size = static_cast<float>(cellSize);
    // Position and shake are truncated to whole pixels separately: position 2.5 and shake 0.1 with
    // cell size 43 give 107 - 21 + 4 = 90.
    const int x = static_cast<int>(size * chip->position.x) - cellSize / 2 + static_cast<int>(size * chip->shakeOffset.x);
    const int y = static_cast<int>(size * chip->position.y) - cellSize / 2 + static_cast<int>(size * chip->shakeOffset.y);
    if (mField->getParameters().drawBehaviors)
        chip->behaviors.draw(this, mField, chip, static_cast<float>(x), static_cast<float>(y));
    else if (!chip->behaviors.empty())
        chip->behaviors.at(0)->draw(this, mField, chip, static_cast<float>(x), static_cast<float>(y));
}

void GameFieldRenderer::drawDeferred() {
    // Stable, so overlapping drawables of one layer keep their order from frame to frame.
    std::stable_sort(mDeferred.begin(), mDeferred.end(),
                     [](const DeferredDraw& a, const DeferredDraw& b) { return a.layer < b.layer; });
    for (const DeferredDraw& entry : mDeferred)
        entry.drawable->draw(entry.x, entry.y);
    // The list holds borrowed pointers, so none may be carried into the next frame.
    mDeferred.clear();
}

void GameFieldRenderer::drawDistortions() {
    TK::RenderSystem* device = TK::RenderSystem::getInstance();
    // Skips the whole pass when there is nothing to draw or the device cannot run it. The records
    // still expire, since updateDistortion ages them regardless.
    if (!device->isNormalMapPassAvailable() || mDistortions.empty())
        return;
    device->beginNormalMapPass();
    for (const DistortionRecord& record : mDistortions)
        strategyFor(record.strategy)->draw(record, mDistortionStrength);
    device->endNormalMapPass();
}
