/*
 * Moves live particles by a step of speed times dt along an angle, both read from curves at the
 * particle's own life percentage, so particles of different ages move differently within one
 * update.
 */
#include "particle_affectors/particle_graphic_move_affector.h"

#include <cmath>

#include "ParticleChecks.h"
#include "ParticleEmitter.h"
#include "Random.h"

namespace TK {

ParticleGraphicMoveAffector::ParticleGraphicMoveAffector() = default;

void ParticleGraphicMoveAffector::initParticle(int index) {
    mState[static_cast<size_t>(index)].heading = static_cast<float>(TK::rand() % 360);
}

void ParticleGraphicMoveAffector::update(float dt) {
    constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
    for (int i = 0; i < livingLimit(mEmitter, getCapacity()); ++i) {
        Particle& p = mEmitter->getParticle(i);
        if (p.free)
            continue;
        GraphicMoveState& s = mState[static_cast<size_t>(i)];
        const int t = p.lifePercent();
        const float step = mVelocityGraphic.getAverageValue(t) * dt;
        s.heading = mAngleGraphic.getAverageValue(t);
        // With a curve value of 60 and a sprite angle of 30, a is 90 degrees and a step of 10 adds
        // about (0, 10).
        const float a = s.heading + p.angle;
        // t is an integer, so this first holds at 100.
        if (t > 99.9f) {
            p.angle = a;
            s.heading = a;
        }
        p.position += Vector2<float>(static_cast<float>(step * std::cos(a * kDegToRad)),
                                     static_cast<float>(step * std::sin(a * kDegToRad)));
    }
}

bool ParticleGraphicMoveAffector::validate() const {
    // Checked ahead of the && so that a bad velocity curve does not skip the check of the angle
    // curve.
    const bool angle = curveIsUsable(mAngleGraphic, "mAngleGraphic");
    return curveIsUsable(mVelocityGraphic, "mVelocityGraphic") && angle;
}

}  // namespace TK
