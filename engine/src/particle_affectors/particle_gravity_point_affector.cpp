/*
 * Pulls live particles towards a point stored at their birth, with a speed that builds up from 0
 * under a force shared by the emitter. Only the speed is kept between updates; the direction is
 * worked out anew each time.
 */
#include "particle_affectors/particle_gravity_point_affector.h"

#include "ParticleChecks.h"
#include "ParticleEmitter.h"
#include "Random.h"

namespace TK {

ParticleGravityPointAffector::ParticleGravityPointAffector() = default;

void ParticleGravityPointAffector::initParticle(int index) {
    GravityPointState& s = mState[static_cast<size_t>(index)];
    s.speed = 0.0f;
    // Local particles are placed relative to the emitter, so their point is the origin. Global
    // ones keep the position of this moment even if the emitter moves on.
    s.point = mEmitter->mGlobalCoords ? mEmitter->getGlobalPosition() : Vector2<float>();
}

void ParticleGravityPointAffector::update(float dt) {
    if (!mEmitter)
        return;
    // The force follows the emitter's time, the same for every particle of one update.
    const float f = mForce.getAverageValue(mEmitter->getTimePercent());
    const int limit = livingLimit(mEmitter, getCapacity());
    for (int i = 0; i < limit; ++i) {
        Particle& p = mEmitter->getParticle(i);
        if (p.free)
            continue;
        GravityPointState& s = mState[static_cast<size_t>(i)];
        Vector2<float> d = s.point - p.position;
        d.normalize();
        // Measured after normalising, so k is about 1 for a real direction and the random part
        // below drops out; with a zero-length d, k is 0 and only the random part is left.
        const float k = d.length();
        const float rx = static_cast<float>(randomBetween(-1.0f, 1.0f));
        const float ry = static_cast<float>(randomBetween(-1.0f, 1.0f));
        Vector2<float> r(rx, ry);
        r.normalize();
        Vector2<float> direction = d * k + r * (1.0f - k);
        direction.normalize();
        // Takes the old speed plus half of this update's gain, so the speed is raised only
        // afterwards.
        const float step = s.speed * dt + dt * (dt * f) / 2.0f;
        p.position += direction * step;
        s.speed += dt * f;
    }
}

bool ParticleGravityPointAffector::validate() const { return curveIsUsable(mForce, "mForce"); }

}  // namespace TK
