#pragma once
// Points each particle's sprite along its movement since this affector's previous update;
// particles that stand still keep their angle.
#include "ParticleAffector.h"
#include "TimedValueInterval.h"
#include "Vector2.h"

namespace TK {

struct AutoRotateState {
    Vector2<float> previous;
};

class ParticleAutoRotateAffector : public ParticleAffectorWithState<AutoRotateState> {
public:
    ParticleAutoRotateAffector();
    ParticleAutoRotateAffector(const ParticleAutoRotateAffector&) = default;

    void update(float dt) override;
    void initParticle(int index) override;
    void serialize(XmlIArchive& ar) override { serializeFields(ar); }
    void serialize(XmlOArchive& ar) override { serializeFields(ar); }
    std::string getTypeName() const override { return "ParticleAutoRotateAffector"; }
    bool validate() const override;

    float mDiffAngle = 0.0f;  // degrees added to the direction of motion

private:
    template <class Archive>
    void serializeFields(Archive& ar) {
        ar & make_nvp("mDiffAngle", mDiffAngle);
    }
};

}  // namespace TK
