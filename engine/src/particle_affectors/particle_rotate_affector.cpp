/*
 * Turns each live particle's position about a pivot by a small angle per update. The angular
 * speed, the scaling coefficient and the centre are fixed at birth, and update() only reads them.
 */
#include "particle_affectors/particle_rotate_affector.h"

#include <cmath>

#include "ParticleChecks.h"
#include "ParticleEmitter.h"
#include "Random.h"

namespace TK {

ParticleRotateAffector::ParticleRotateAffector() = default;

void ParticleRotateAffector::initParticle(int index) {
    RotateState& s = mState[static_cast<size_t>(index)];
    s.angularSpeed = mInitialAngleVelocity.getAverageValue(mEmitter->getTimePercent());
    // Stored for local emitters too, though update() uses it only with global coordinates.
    s.centre = mEmitter->getGlobalPosition();
    s.coefficient = static_cast<float>(randomBetween(mInitialRotateCoeffMin, mInitialRotateCoeffMax));
}

void ParticleRotateAffector::update(float dt) {
    for (int i = 0; i < livingLimit(mEmitter, getCapacity()); ++i) {
        Particle& p = mEmitter->getParticle(i);
        if (p.free)
            continue;
        const RotateState& s = mState[static_cast<size_t>(i)];
        const float a = s.angularSpeed * dt * s.coefficient;
        const float c = std::cos(a);
        const float sn = std::sin(a);
        // Local positions are relative to the emitter, so their pivot is the origin.
        const Vector2<float> pivot = mEmitter->mGlobalCoords ? s.centre : Vector2<float>();
        const Vector2<float> v = p.position - pivot;
        // A plain 2D rotation of the offset, which keeps its distance from the pivot: a quarter
        // turn takes (10, 0) to (0, 10).
        p.position = pivot + Vector2<float>(v.x * c - v.y * sn, v.x * sn + v.y * c);
    }
}

bool ParticleRotateAffector::validate() const {
    return curveIsUsable(mInitialAngleVelocity, "mInitialAngleVelocity");
}

}  // namespace TK
