#include "particle_affectors/particle_rotate_sprite_affector.h"

#include "ParticleChecks.h"
#include "ParticleEmitter.h"

namespace TK {

ParticleRotateSpriteAffector::ParticleRotateSpriteAffector() = default;

void ParticleRotateSpriteAffector::initParticle(int index) {
    Particle& p = mEmitter->getParticle(index);
    p.angle += static_cast<float>(randomBetween(mInitialMinAngle, mInitialMaxAngle));
    mState[static_cast<size_t>(index)].coefficient =
        static_cast<float>(randomBetween(mInitialRotateCoeffMin, mInitialRotateCoeffMax));
}

void ParticleRotateSpriteAffector::update(float dt) {
    for (int i = 0; i < livingLimit(mEmitter, getCapacity()); ++i) {
        Particle& p = mEmitter->getParticle(i);
        if (p.free)
            continue;
        const float speed = mInitialAngleVelocity.getAverageValue(mEmitter->getTimePercent());
        p.angle += speed * (dt * mState[static_cast<size_t>(i)].coefficient);
    }
}

bool ParticleRotateSpriteAffector::validate() const {
    return curveIsUsable(mInitialAngleVelocity, "mInitialAngleVelocity");
}

}  // namespace TK
