#pragma once
// Accelerates every particle towards the emitter's origin (its world position at the particle's
// birth for a global-coordinate emitter); a particle sitting on the point leaves in a random
// direction.
#include "ParticleAffector.h"
#include "TimedValueInterval.h"
#include "Vector2.h"

namespace TK {

struct GravityPointState {
    float speed = 0.0f;
    Vector2<float> point;
};

class ParticleGravityPointAffector : public ParticleAffectorWithState<GravityPointState> {
public:
    ParticleGravityPointAffector();
    ParticleGravityPointAffector(const ParticleGravityPointAffector&) = default;

    void update(float dt) override;
    void initParticle(int index) override;
    void serialize(XmlIArchive& ar) override { serializeFields(ar); }
    void serialize(XmlOArchive& ar) override { serializeFields(ar); }
    std::string getTypeName() const override { return "ParticleGravityPointAffector"; }
    bool validate() const override;

    TimedValueInterval<float> mForce;  // acceleration over the emitter's time; negative repels
    float mMaxVelocity = 0.0f;         // kept in files and copies; nothing limits the speed

private:
    template <class Archive>
    void serializeFields(Archive& ar) {
        ar & make_nvp("mForce", mForce);
        ar & make_nvp("mMaxVelocity", mMaxVelocity);
    }
};

}  // namespace TK
