#pragma once
// Short-lived objects that play over the board while a level runs (a scene at a point, particles
// flying along a line, a ring spreading over the cells, a delayed sound, a scene following a
// chip), and the list that owns them. The board renderer owns the list: it clears it when a level
// is loaded, updates it once per frame and draws it after the board, in board pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

class GameFieldEffect {
public:
    explicit GameFieldEffect(int32_t layer) : mLayer(layer) {}
    GameFieldEffect(const GameFieldEffect&) = delete;
    GameFieldEffect& operator=(const GameFieldEffect&) = delete;
    virtual ~GameFieldEffect() = default;

    virtual void update(float dt) = 0;
    virtual void draw() {}

    // The list deletes a finished effect in its next update.
    void finish() { mFinished = true; }
    bool isFinished() const { return mFinished; }
    int32_t getLayer() const { return mLayer; }

private:
    bool mFinished = false;
    int32_t mLayer;
};

// Owns its effects, kept sorted by layer, highest first (equal layers in no fixed order); so a
// higher layer is drawn first, beneath a lower one.
class EffectList {
public:
    EffectList() = default;
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;
    ~EffectList() { clear(); }

    // Takes ownership; an effect already in the list is ignored.
    void add(GameFieldEffect* effect);
    // Updates the effects present at the start of the call (effects added meanwhile wait for the
    // next frame), then deletes every finished one. Nothing while the list is stopped.
    void update(float dt);
    // A stopped list keeps and draws its effects but does not advance them (a limit's
    // announcement stops the field).
    void setRunning(bool running) { mRunning = running; }
    bool isRunning() const { return mRunning; }
    void draw();
    // Deletes every effect. Called during an update pass (by an effect's listener), it empties the
    // list at once, ends the pass, and deletes the effects when the effect being updated has
    // returned, so that no effect is deleted in the middle of its own update.
    void clear();

    size_t size() const { return mEffects.size(); }
    GameFieldEffect* at(size_t index) const { return mEffects[index]; }
    bool contains(const GameFieldEffect* effect) const;

private:
    std::vector<GameFieldEffect*> mEffects;
    std::vector<GameFieldEffect*> mCleared;  // taken out by a clear during the pass, deleted after it
    unsigned mClears = 0;
    bool mUpdating = false;
    bool mRunning = true;
};
