#pragma once
// Makes each particle orbit: about the emitter's current position for a local-coordinate
// emitter, about the emitter's world position at the particle's birth for a global one. The
// sprite angle is not changed.
#include "ParticleAffector.h"
#include "TimedValueInterval.h"
#include "Vector2.h"

namespace TK {

struct RotateState {
    float angularSpeed = 0.0f;  // radians per second
    Vector2<float> centre;
    float coefficient = 1.0f;
};

class ParticleRotateAffector : public ParticleAffectorWithState<RotateState> {
public:
    ParticleRotateAffector();
    ParticleRotateAffector(const ParticleRotateAffector&) = default;

    void update(float dt) override;
    void initParticle(int index) override;
    void serialize(XmlIArchive& ar) override { serializeFields(ar); }
    void serialize(XmlOArchive& ar) override { serializeFields(ar); }
    std::string getTypeName() const override { return "ParticleRotateAffector"; }
    bool validate() const override;

    TimedValueInterval<float> mInitialAngleVelocity;  // radians per second over the emitter's time
    float mInitialRotateCoeffMin = 0.0f;
    float mInitialRotateCoeffMax = 0.0f;

private:
    template <class Archive>
    void serializeFields(Archive& ar) {
        ar & make_nvp("mInitialAngleVelocity", mInitialAngleVelocity);
        ar & make_nvp("mInitialRotateCoeffMin", mInitialRotateCoeffMin);
        ar & make_nvp("mInitialRotateCoeffMax", mInitialRotateCoeffMax);
    }
};

}  // namespace TK
