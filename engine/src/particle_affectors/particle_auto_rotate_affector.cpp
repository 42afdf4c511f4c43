/*
 * Sets each live particle's sprite angle from the step between its stored and its current
 * position, then stores the current position for the next update.
 */
#include "particle_affectors/particle_auto_rotate_affector.h"

#include <algorithm>
#include <cmath>

#include "ParticleChecks.h"
#include "ParticleEmitter.h"

namespace TK {

ParticleAutoRotateAffector::ParticleAutoRotateAffector() = default;

// Starting from the birth position makes the first update measure only movement made since birth.
void ParticleAutoRotateAffector::initParticle(int index) {
    mState[static_cast<size_t>(index)].previous = mEmitter->getParticle(index).position;
}

void ParticleAutoRotateAffector::update(float dt) {
    (void)dt;
    constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
    for (int i = 0; i < livingLimit(mEmitter, getCapacity()); ++i) {
        Particle& p = mEmitter->getParticle(i);
        if (p.free)
            continue;
        AutoRotateState& s = mState[static_cast<size_t>(i)];
        const Vector2<float> d = p.position - s.previous;
        const float length = d.length();
        if (length > 0.0005f) {
            // Rounding can push the ratio just past 1, where acos would give NaN.
            const double cosine = std::clamp(static_cast<double>(d.x / length), -1.0, 1.0);
            double a = std::acos(cosine) * kRadToDeg;
            // acos covers only 0 to 180 degrees, so a negative y takes the other half: d = (0, -2)
            // gives 90, then 270.
            if (d.y < 0.0f)
                a = 360.0 - a;
            p.angle = static_cast<float>(a) + mDiffAngle;
        }
        s.previous = p.position;
    }
}

bool ParticleAutoRotateAffector::validate() const { return true; }

}  // namespace TK
