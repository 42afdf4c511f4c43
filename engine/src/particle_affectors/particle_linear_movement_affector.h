#pragma once
// Moves each particle along a direction drawn at its birth, at a speed taken from a curve over
// the emitter's time. The direction is not normalised: its length scales the speed.
#include "ParticleAffector.h"
#include "TimedValueInterval.h"
#include "ValueRange.h"
#include "Vector2.h"

namespace TK {

struct LinearMovementState {
    Vector2<float> direction;
    float speed = 0.0f;
};

class ParticleLinearMovementAffector : public ParticleAffectorWithState<LinearMovementState> {
public:
    ParticleLinearMovementAffector() = default;
    ParticleLinearMovementAffector(const ParticleLinearMovementAffector&) = default;

    void update(float dt) override;
    void initParticle(int index) override;
    void serialize(XmlIArchive& ar) override { serializeFields(ar); }
    void serialize(XmlOArchive& ar) override { serializeFields(ar); }
    std::string getTypeName() const override { return "ParticleLinearMovementAffector"; }
    bool validate() const override;

    ValueRange<Vector2<float>> mInitialDirection;
    TimedValueInterval<float> mInitialVelocity;

private:
    template <class Archive>
    void serializeFields(Archive& ar) {
        ar & make_nvp("mInitialDirection", mInitialDirection);
        ar & make_nvp("mInitialVelocity", mInitialVelocity);
    }
};

}  // namespace TK
