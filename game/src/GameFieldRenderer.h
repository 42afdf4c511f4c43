#pragma once
// Draws the board of a level: the cell tiles, the shadows cells cast into the holes below them,
// the shine over reinforced cells, the chips (through their behaviors' drawables, sorted by layer),
// the board effects, the move hint, two particle layers and the screen distortion of explosions.
// It also owns the crack effect of reinforced cells and fixes where the board lies on screen.
//
// Content it reads (package "default"): "cells_lua" (table "CellSprites": one {file, table} per
// tile, index 0 for ordinary cells, 1 and 2 for reinforced ones), "game_field_sprites" (the blind
// tile "s_blind_tile" with its animation and one shadow "s_p_<column>_shadows_psd" per column),
// "normalmaps_sprites" ("explosion_normalmap", "fire_normalmap") and the particle effect
// "explosion_orange_tile_fx".
#include <memory>
#include <string>
#include <vector>

#include "DistortionStrategy.h"
#include "Point.h"
#include "Rect.h"
#include "Transform2D.h"
#include "Vector2.h"

class Chip;
class Drawable;
class EffectList;
class GameField;
struct Cell;

namespace TK {
class ParticleFX;
class Sprite;
class SpriteAnimation;
}  // namespace TK

class GameFieldRenderer {
public:
    // Room reserved for the draws of one frame and for the distortions.
    static constexpr size_t kDeferredCapacity = 1000;
    static constexpr size_t kDistortionCapacity = 128;

    // One draw of the frame: a drawable (not owned) at a board pixel position, with its layer.
    struct DeferredDraw {
        Drawable* drawable = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        int layer = 0;
    };

    // Builds everything the board's drawing needs; fatal when "cells_lua" cannot be loaded or is
    // not a list of tables, and when a sprite description is missing. Without the effect
    // "explosion_orange_tile_fx" (an "ERROR:" line) cells crack without an effect. Without a
    // sprite manager (the board's rules played alone) no content is read and only the field
    // effects are drawn.
    explicit GameFieldRenderer(GameField* field);
    GameFieldRenderer(const GameFieldRenderer&) = delete;
    GameFieldRenderer& operator=(const GameFieldRenderer&) = delete;
    virtual ~GameFieldRenderer();

    virtual void render();

    // The board's origin on screen becomes the point shifted down by one cell.
    void setFieldOffset(const TK::Point& point);
    const TK::Vector2<float>& getOrigin() const { return mTransform.position; }
    // The screen rectangle the tiles of the played rows cover at rest (every cell that is not a
    // hole); false, and the rectangle untouched, when the board has no such cell.
    bool getTilesRect(TK::Rect& rect) const;

    // Per frame: the shine of reinforced cells, torch flames, the distortions.
    void updateDistortion(float dt);

    // A copy of the crack effect at the board pixel position, played on particle layer 1.
    virtual void addCrackEffect(const TK::Point& position);
    // A distortion at a board pixel position (strategy 0 explosion, 1 torch).
    virtual void addDistortion(const TK::Vector2<float>& position, const TK::Vector2<float>& size, float duration,
                               int strategy);
    // A scene effect (scene resource key) at a board pixel position, started after the delay at
    // its marker "init", in the field effect list.
    virtual void addSceneEffect(const std::string& sceneKey, const TK::Vector2<float>& position, int layer,
                                float delay);
    // The field effects over the board (owned): emptied when a level is loaded, updated in
    // updateDistortion and drawn last, in board pixels.
    EffectList* getEffectList() const { return mEffects.get(); }
    // Appends a draw of the frame with the drawable's layer (drawable lists call it).
    virtual void queueDrawable(Drawable* drawable, float x, float y);
    // A level was loaded into the board: forget the distortions, the field effects and the
    // frame's draws.
    virtual void resetForLevel();

    // Places flame distortions on a cell (cell units); the spawner relights them every so often.
    void addTorch(const TK::Vector2<float>& cell) { mTorches.push_back(cell); }

    // The screen alpha of the current game state (1 without a game state).
    static float getScreenAlpha();

    // State for tools and tests.
    const std::vector<DistortionRecord>& getDistortions() const { return mDistortions; }
    const std::vector<DeferredDraw>& getDeferredDraws() const { return mDeferred; }
    size_t getCellSpriteCount() const { return mCellSprites.size(); }
    // The tile drawn for a cell of the solidity (null for a hole or a solidity with no tile).
    TK::Sprite* getCellSprite(int solidity) const {
        return solidity >= 1 && static_cast<size_t>(solidity) <= mCellSprites.size()
                   ? mCellSprites[static_cast<size_t>(solidity - 1)]
                   : nullptr;
    }
    bool isBlindTilePlaying() const;
    float getDistortionStrength() const { return mDistortionStrength; }
    void setDistortionStrength(float strength) { mDistortionStrength = strength; }

protected:
    // For test doubles of the board's notifications: no content is read and only the field effects
    // are drawn.
    struct WithoutContent {};
    GameFieldRenderer(GameField* field, WithoutContent);

private:
    // The lists, the distortion strategies (with their sprites or without) and the transform.
    void createLists(bool withSprites);
    void loadCellSprites();
    void createShadowSprites();
    void drawCell(Cell& cell, int x, int y);
    void drawChip(Chip* chip);
    void drawDeferred();
    void drawDistortions();
    void spawnTorches(float dt);
    DistortionStrategy* strategyFor(int index) const;

    GameField* mField;
    bool mHasContent = false;
    std::vector<TK::Sprite*> mCellSprites;
    TK::Sprite* mBlindTile = nullptr;
    std::unique_ptr<TK::SpriteAnimation> mBlindAnimation;
    float mBlindTimer = 0.0f;
    std::vector<TK::Sprite*> mShadows;
    std::vector<DeferredDraw> mDeferred;
    TK::ParticleFX* mCrackEffect = nullptr;
    std::vector<DistortionRecord> mDistortions;
    std::unique_ptr<DistortionStrategy> mStrategies[2];
    float mDistortionStrength = 1.0f;
    TK::Transform2D mTransform;
    std::vector<TK::Vector2<float>> mTorches;
    std::unique_ptr<EffectList> mEffects;
    bool mReportedBadKind = false;
    float mFrameAlpha = 1.0f;
};
