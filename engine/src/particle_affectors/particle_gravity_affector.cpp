/*
 * Integrates a per-particle speed under a force shared by the whole emitter and moves each live
 * particle along one fixed direction. The speed starts at 0 at birth and carries over between
 * updates.
 */
#include "particle_affectors/particle_gravity_affector.h"

#include "ParticleChecks.h"
#include "ParticleEmitter.h"

namespace TK {

ParticleGravityAffector::ParticleGravityAffector() = default;

void ParticleGravityAffector::initParticle(int index) { mState[static_cast<size_t>(index)].speed = 0.0f; }

void ParticleGravityAffector::update(float dt) {
    if (!mEmitter)
        return;
    // The force follows the emitter's time, the same for every particle of one update.
    const float f = mForce.getAverageValue(mEmitter->getTimePercent());
    const int limit = livingLimit(mEmitter, getCapacity());
    for (int i = 0; i < limit; ++i) {
        Particle& p = mEmitter->getParticle(i);
        if (p.free)
            continue;
        GravityState& s = mState[static_cast<size_t>(i)];
        // Uses the speed from before this update, so it must precede the speed change: speed 10,
        // force 100 and dt 0.1 move 1 + 0.5 = 1.5, then the speed becomes 20.
        const float d = s.speed * dt + f * dt * dt / 2.0f;
        p.position += mDirection * d;
        s.speed += f * dt;
    }
}

bool ParticleGravityAffector::validate() const { return curveIsUsable(mForce, "mForce"); }

}  // namespace TK
