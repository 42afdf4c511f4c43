/*
 * Gives each particle a direction and a speed at birth and then moves it in a straight line;
 * update() only reads that state.
 */
#include "particle_affectors/particle_linear_movement_affector.h"

#include "ParticleEmitter.h"
#include "ParticleChecks.h"

namespace TK {

void ParticleLinearMovementAffector::initParticle(int index) {
    LinearMovementState& s = mState[static_cast<size_t>(index)];
    s.direction = mInitialDirection.getRandomValue();
    // Read once, so later changes of the curve affect only particles born later.
    s.speed = mInitialVelocity.getAverageValue(mEmitter->getTimePercent());
}

void ParticleLinearMovementAffector::update(float dt) {
    for (int i = 0; i < livingLimit(mEmitter, getCapacity()); ++i) {
        Particle& p = mEmitter->getParticle(i);
        if (p.free)
            continue;
        const LinearMovementState& s = mState[static_cast<size_t>(i)];
        // Direction (0, 2) with speed 50 and dt 0.1 moves the particle by (0, 10).
        p.position += (s.direction * s.speed) * dt;
    }
}

bool ParticleLinearMovementAffector::validate() const { return curveIsUsable(mInitialVelocity, "mInitialVelocity"); }

}  // namespace TK
