#pragma once
// Turns each particle's sprite: a random start angle and a spin whose speed comes from a curve
// over the emitter's time, scaled per particle by a random coefficient.
#include "ParticleAffector.h"
#include "TimedValueInterval.h"
#include "Vector2.h"

namespace TK {

struct RotateSpriteState {
    float coefficient = 1.0f;
};

class ParticleRotateSpriteAffector : public ParticleAffectorWithState<RotateSpriteState> {
public:
    ParticleRotateSpriteAffector();
    ParticleRotateSpriteAffector(const ParticleRotateSpriteAffector&) = default;

    void update(float dt) override;
    void initParticle(int index) override;
    void serialize(XmlIArchive& ar) override { serializeFields(ar); }
    void serialize(XmlOArchive& ar) override { serializeFields(ar); }
    std::string getTypeName() const override { return "ParticleRotateSpriteAffector"; }
    bool validate() const override;

    TimedValueInterval<float> mInitialAngleVelocity;  // degrees per second over the emitter's time
    float mInitialMinAngle = 0.0f;
    float mInitialMaxAngle = 0.0f;
    float mInitialRotateCoeffMin = 0.0f;
    float mInitialRotateCoeffMax = 0.0f;

private:
    template <class Archive>
    void serializeFields(Archive& ar) {
        ar & make_nvp("mInitialAngleVelocity", mInitialAngleVelocity);
        ar & make_nvp("mInitialMinAngle", mInitialMinAngle);
        ar & make_nvp("mInitialMaxAngle", mInitialMaxAngle);
        ar & make_nvp("mInitialRotateCoeffMin", mInitialRotateCoeffMin);
        ar & make_nvp("mInitialRotateCoeffMax", mInitialRotateCoeffMax);
    }
};

}  // namespace TK
