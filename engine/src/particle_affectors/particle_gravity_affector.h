#pragma once
// Accelerates every particle along one direction.
#include "ParticleAffector.h"
#include "TimedValueInterval.h"
#include "Vector2.h"

namespace TK {

struct GravityState {
    float speed = 0.0f;
};

class ParticleGravityAffector : public ParticleAffectorWithState<GravityState> {
public:
    ParticleGravityAffector();
    ParticleGravityAffector(const ParticleGravityAffector&) = default;

    void update(float dt) override;
    void initParticle(int index) override;
    void serialize(XmlIArchive& ar) override { serializeFields(ar); }
    void serialize(XmlOArchive& ar) override { serializeFields(ar); }
    std::string getTypeName() const override { return "ParticleGravityAffector"; }
    bool validate() const override;

    TimedValueInterval<float> mForce{1, 0.0f, 5.0f};  // acceleration over the emitter's time
    Vector2<float> mDirection{0.0f, 1.0f};           // not normalised: its length scales the force

private:
    template <class Archive>
    void serializeFields(Archive& ar) {
        ar & make_nvp("mForce", mForce);
        ar & make_nvp("mDirection", mDirection);
    }
};

}  // namespace TK
