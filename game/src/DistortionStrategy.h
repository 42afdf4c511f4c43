#pragma once
// How one kind of screen distortion grows and how it paints itself into the normal-map pass:
// an explosion swells fast and fades, a torch flame swells slowly and flickers in and out.
#include "Vector2.h"

namespace TK {
class Sprite;
}

// One distortion on the board (board pixels).
struct DistortionRecord {
    TK::Vector2<float> position;  // centre
    TK::Vector2<float> size;      // scale of the normal-map sprite
    float duration = 0.0f;
    float timeLeft = 0.0f;
    int strategy = 0;  // 0 explosion, 1 torch
};

class DistortionStrategy {
public:
    // Takes the sprite of "normalmaps_sprites"; without it (no sprite wanted, or no sprite
    // manager) the strategy draws nothing.
    DistortionStrategy(const char* spriteName, bool withSprite);
    virtual ~DistortionStrategy();
    DistortionStrategy(const DistortionStrategy&) = delete;
    DistortionStrategy& operator=(const DistortionStrategy&) = delete;

    virtual void update(DistortionRecord& record, float dt) = 0;
    // The sprite scaled by the record's size, centred on its position, white at the alpha.
    virtual void draw(const DistortionRecord& record, float strength);

    TK::Sprite* getSprite() const { return mSprite; }

protected:
    virtual float alphaOf(const DistortionRecord& record, float strength) const = 0;

    TK::Sprite* mSprite = nullptr;
    TK::Vector2<float> mBaseSize;  // the sprite's own size
};

class DistortionFromExplosionStrategy : public DistortionStrategy {
public:
    explicit DistortionFromExplosionStrategy(bool withSprite = true);
    void update(DistortionRecord& record, float dt) override;

protected:
    float alphaOf(const DistortionRecord& record, float strength) const override;
};

class DistortionFromTorchStrategy : public DistortionStrategy {
public:
    explicit DistortionFromTorchStrategy(bool withSprite = true);
    void update(DistortionRecord& record, float dt) override;

protected:
    float alphaOf(const DistortionRecord& record, float strength) const override;
};
