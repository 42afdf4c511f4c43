#pragma once
// Moves each particle along a heading and speed taken from curves over its own life. The
// particle's sprite angle adds to the heading, so a sprite turned by another affector changes
// the direction of travel; at the end of its life the particle takes the heading as its angle.
#include "ParticleAffector.h"
#include "TimedValueInterval.h"
#include "Vector2.h"

namespace TK {

struct GraphicMoveState {
    float heading = 0.0f;  // degrees
};

class ParticleGraphicMoveAffector : public ParticleAffectorWithState<GraphicMoveState> {
public:
    ParticleGraphicMoveAffector();
    ParticleGraphicMoveAffector(const ParticleGraphicMoveAffector&) = default;

    void update(float dt) override;
    void initParticle(int index) override;
    void serialize(XmlIArchive& ar) override { serializeFields(ar); }
    void serialize(XmlOArchive& ar) override { serializeFields(ar); }
    std::string getTypeName() const override { return "ParticleGraphicMoveAffector"; }
    bool validate() const override;

    TimedValueInterval<float> mAngleGraphic;     // degrees over the particle's life
    TimedValueInterval<float> mVelocityGraphic;  // units per second over the particle's life

private:
    template <class Archive>
    void serializeFields(Archive& ar) {
        ar & make_nvp("mAngleGraphic", mAngleGraphic);
        ar & make_nvp("mVelocityGraphic", mVelocityGraphic);
    }
};

}  // namespace TK
