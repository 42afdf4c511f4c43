/*
 * Adds a random start angle to a particle's sprite at birth and then keeps adding a spin at each
 * update. The spin speed is shared by all particles of an update, while the coefficient drawn at
 * birth makes them differ.
 */
#include "particle_affectors/particle_rotate_sprite_affector.h"

#include "ParticleChecks.h"
#include "ParticleEmitter.h"

namespace TK {

ParticleRotateSpriteAffector::ParticleRotateSpriteAffector() = default;

void ParticleRotateSpriteAffector::initParticle(int index) {
    Particle& p = mEmitter->getParticle(index);
    // Added to the angle the particle already has, not put in its place.
    p.angle += static_cast<float>(randomBetween(mInitialMinAngle, mInitialMaxAngle));
    mState[static_cast<size_t>(index)].coefficient =
        static_cast<float>(randomBetween(mInitialRotateCoeffMin, mInitialRotateCoeffMax));
}

void ParticleRotateSpriteAffector::update(float dt) {
    if (!mEmitter)
        return;
    // The angular speed follows the emitter's time, the same for every particle of one update.
    const float speed = mInitialAngleVelocity.getAverageValue(mEmitter->getTimePercent());
    const int limit = livingLimit(mEmitter, getCapacity());
    for (int i = 0; i < limit; ++i) {
        Particle& p = mEmitter->getParticle(i);
        if (p.free)
            continue;
        // A speed of 90 with dt 0.1 and coefficient 0.5 turns the sprite by 4.5 degrees; a
        // negative coefficient turns it the other way.
        p.angle += speed * (dt * mState[static_cast<size_t>(i)].coefficient);
    }
}

bool ParticleRotateSpriteAffector::validate() const {
    return curveIsUsable(mInitialAngleVelocity, "mInitialAngleVelocity");
}

}  // namespace TK
