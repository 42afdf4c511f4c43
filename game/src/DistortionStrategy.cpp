/*
 * Draws distortions with one sprite per strategy, resized, moved and recoloured for each record in
 * turn. The records carry all state of a single distortion: update only grows the size, and the
 * alpha comes from timeLeft, which is not changed here.
 */
#include "DistortionStrategy.h"

#include <algorithm>

#include "Color.h"
#include "Sprite.h"
#include "SpriteManager.h"

namespace {
using SpriteManager = TK::SpriteManager<TK::Sprite>;
}

DistortionStrategy::DistortionStrategy(const char* spriteName, bool withSprite) {
    if (SpriteManager* sprites = withSprite ? SpriteManager::instancePointer() : nullptr)
        mSprite = sprites->createSpriteFromScript("normalmaps_sprites", spriteName, "default");
    // Kept apart because draw overwrites the sprite's size; scaling the current size would build
    // up from record to record.
    if (mSprite)
        mBaseSize = mSprite->getSize();
}

DistortionStrategy::~DistortionStrategy() {
    if (mSprite)
        if (SpriteManager* sprites = SpriteManager::instancePointer())
            sprites->destroySprite(mSprite);
}

void DistortionStrategy::draw(const DistortionRecord& record, float strength) {
    if (!mSprite)
        return;
    const TK::Vector2<float> size = mBaseSize * record.size;
    mSprite->setSize(size);
    // Half the size is taken off to centre it: a 64 pixel sprite at scale 1.5 is 96 wide and
    // starts 48 left of the position.
    mSprite->setPosition(record.position.x - size.x / 2.0f, record.position.y - size.y / 2.0f);
    mSprite->setColor(TK::Color(1.0f, 1.0f, 1.0f, std::clamp(alphaOf(record, strength), 0.0f, 1.0f)));
    mSprite->render();
}

DistortionFromExplosionStrategy::DistortionFromExplosionStrategy(bool withSprite)
    : DistortionStrategy("explosion_normalmap", withSprite) {}

void DistortionFromExplosionStrategy::update(DistortionRecord& record, float dt) {
    record.size += TK::Vector2<float>(4.0f, 4.0f) * dt;
}

// Fades in a straight line: strength 0.8 with 1 of 4 seconds left gives 0.2.
float DistortionFromExplosionStrategy::alphaOf(const DistortionRecord& record, float strength) const {
    return record.duration > 0.0f ? strength * record.timeLeft / record.duration : 0.0f;
}

DistortionFromTorchStrategy::DistortionFromTorchStrategy(bool withSprite)
    : DistortionStrategy("fire_normalmap", withSprite) {}

void DistortionFromTorchStrategy::update(DistortionRecord& record, float dt) {
    record.size += TK::Vector2<float>(0.25f, 0.25f) * dt;
}

float DistortionFromTorchStrategy::alphaOf(const DistortionRecord& record, float strength) const {
    if (record.duration <= 0.0f)
        return 0.0f;
    // The first factor fades in over one second, the rest fades out: duration 2, timeLeft 1.5 and
    // strength 1 give 0.5 × 1.5 / 2 = 0.375.
    return std::min(1.0f, record.duration - record.timeLeft) * strength * record.timeLeft / record.duration;
}
