#pragma once
// The field effects: a delayed sound, a scene following a chip, particles flying along a line, the
// freezing ring, a particle effect at a point, a scene played once at a point, and a scene flying
// from one point to another. Positions are board pixels unless said otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "Rect.h"
#include "Vector2.h"
#include "animationeditor/markers/Marker.h"
#include "game_level/EffectList.h"

class Chip;
class SceneEffect;
class SceneFlyingEffect;

namespace AE {
class ISceneNode;
}
namespace TK {
class ParticleFX;
class Sprite;
}  // namespace TK

class SceneEffectListener {
public:
    virtual ~SceneEffectListener() = default;
    virtual void onSceneEffectFinished(SceneEffect* effect) = 0;
};

class SceneFlyingEffectListener {
public:
    virtual ~SceneFlyingEffectListener() = default;
    virtual void onSceneFlyingEffectFinished(SceneFlyingEffect* effect) = 0;
};

// Plays a sound resource once after a delay.
class SoundEffect : public GameFieldEffect {
public:
    SoundEffect(int soundResourceId, float delay);
    void update(float dt) override;

private:
    int mSound;
    float mDelay;
};

// A scene (owned) that moves from a start point onto a chip within the flight time, then follows
// it; it ends when the chip is destroyed. The scene's own animation is not advanced.
class ChipSceneEffect : public GameFieldEffect {
public:
    ChipSceneEffect(const TK::Vector2<float>& start, float flightTime, AE::ISceneNode* node, Chip* target,
                    int32_t layer);
    ~ChipSceneEffect() override;
    void update(float dt) override;
    void draw() override;

private:
    float mFlightTime;
    float mRemaining;
    TK::Vector2<float> mStart;
    AE::ISceneNode* mNode;
    Chip* mTarget;
    uint32_t mTargetGeneration;
    bool mArrived = false;
};

// A particle effect (owned, given back to the particle system) flying from one point to another
// after a delay; drawn twice per frame.
class FlyingEffect : public GameFieldEffect {
public:
    FlyingEffect(TK::ParticleFX* particles, const TK::Vector2<float>& from, const TK::Vector2<float>& to,
                 float flightTime, float delay, int32_t layer);
    ~FlyingEffect() override;
    void update(float dt) override;
    void draw() override;
    const TK::Vector2<float>& getCurrentPosition() const { return mCurrent; }

private:
    TK::ParticleFX* mParticles;
    TK::Vector2<float> mFrom;
    TK::Vector2<float> mTo;
    float mFlightTime;
    float mRemaining;
    float mDelay;
    TK::Vector2<float> mCurrent;
};

// A ring that spreads from a cell over the cells around it in 1.2 seconds, tinted by each cell's
// colour and fading out; cells holding ice are left out. Centre and radius are in cell units.
class FreezingRingEffect : public GameFieldEffect {
public:
    static constexpr float kDuration = 1.2f;

    FreezingRingEffect(const TK::Vector2<float>& centre, float radius);
    ~FreezingRingEffect() override;
    void update(float dt) override;
    void draw() override;
    float getElapsed() const { return mElapsed; }

    // One clipped piece of the ring: where it is drawn and its texel source rectangle (relative to
    // the ring sprite's own rectangle).
    struct Piece {
        float left, top, right, bottom;
        float srcLeft, srcTop, srcRight, srcBottom;
        int cellX, cellY;
    };
    // The pieces the ring covers now (none while its radius is 0).
    std::vector<Piece> pieces() const;

private:
    TK::Vector2<float> mCentre;
    float mElapsed = 0.0f;
    float mRadius;
    TK::Sprite* mSprite = nullptr;
    TK::Rect mFrame;  // the sprite's rectangle in its atlas, in texels
    float mSpriteWidth = 0.0f;
};

// A particle effect (owned) at a point for a lifetime; it finishes when the lifetime is over.
class ParticleEffect : public GameFieldEffect {
public:
    ParticleEffect(int32_t layer, TK::ParticleFX* particles, float lifetime, const TK::Vector2<float>& position);
    ~ParticleEffect() override;
    void update(float dt) override;
    void draw() override;

private:
    TK::ParticleFX* mParticles;
    float mLifetime;
    TK::Vector2<float> mPosition;
};

// A scene (owned) played once at a point from a named marker, after a delay; when the marker ends
// the listeners are told and the effect finishes. A scene that cannot be loaded, or has no such
// marker, tells its listeners and finishes in its first update.
class SceneEffect : public GameFieldEffect, public AE::MarkerListener {
public:
    SceneEffect(int32_t layer, const std::string& sceneKey, const TK::Vector2<float>& position, float delay,
                const std::string& marker);
    // Takes the node over.
    SceneEffect(int32_t layer, AE::ISceneNode* node, const TK::Vector2<float>& position, float delay,
                const std::string& marker);
    ~SceneEffect() override;
    void update(float dt) override;
    void draw() override;
    void onMarker(AE::Marker* marker) override;
    void addListener(SceneEffectListener* listener);
    void removeListener(SceneEffectListener* listener);
    AE::ISceneNode* getNode() const { return mNode; }

private:
    void start(const TK::Vector2<float>& position, const std::string& marker);
    void end();

    AE::ISceneNode* mNode;
    float mDelay;
    AE::Marker* mMarker = nullptr;
    std::vector<SceneEffectListener*> mListeners;
};

// A scene (owned) flying from one point to another in the time its "#time:SECONDS" marker names,
// then playing its "end" marker when it has one. The listeners are told at the end.
class SceneFlyingEffect : public GameFieldEffect, public AE::MarkerListener {
public:
    // A scene without a "#time:" marker flies for this long (a content error).
    static constexpr float kDefaultFlightTime = 0.5f;

    SceneFlyingEffect(int32_t layer, const std::string& sceneKey, const TK::Vector2<float>& from,
                      const TK::Vector2<float>& to, const std::string& startMarker);
    ~SceneFlyingEffect() override;
    void update(float dt) override;
    void draw() override;
    void onMarker(AE::Marker* marker) override;
    void addListener(SceneFlyingEffectListener* listener);
    void removeListener(SceneFlyingEffectListener* listener);
    AE::ISceneNode* getNode() const { return mNode; }
    float getFlightTime() const { return mFlightTime; }

protected:
    void end();

    AE::ISceneNode* mNode;
    TK::Vector2<float> mFrom;
    TK::Vector2<float> mTo;
    float mFlightTime = kDefaultFlightTime;
    float mRemaining = kDefaultFlightTime;
    AE::Marker* mEndMarker = nullptr;
    std::vector<SceneFlyingEffectListener*> mListeners;
};
