#pragma once
// The emitter shapes: where a newly born particle starts, as an offset from the emitter's
// position. Each draw takes two numbers of the engine generator in a fixed order and computes
// in double precision.
#include "ParticleEmitter.h"
#include "Rect.h"

namespace TK {

class ParticlePointEmitter : public ParticleEmitter {
public:
    ParticlePointEmitter() = default;
    ParticlePointEmitter(const ParticlePointEmitter&) = default;
    std::string getTypeName() const override { return "ParticlePointEmitter"; }
    void placeParticle(int index) override;
};

// Uniform in a rectangle turned by mRectAngle degrees about the emitter's position.
class ParticleBoxEmitter : public ParticleEmitter {
public:
    ParticleBoxEmitter() = default;
    ParticleBoxEmitter(const ParticleBoxEmitter&) = default;
    void serialize(XmlIArchive& ar) override { serializeShape(ar); }
    void serialize(XmlOArchive& ar) override { serializeShape(ar); }
    std::string getTypeName() const override { return "ParticleBoxEmitter"; }
    void placeParticle(int index) override;

    Rect mRect;
    float mRectAngle = 0.0f;

private:
    template <class Archive>
    void serializeShape(Archive& ar) {
        ar & make_nvp("mRect", mRect);
        ar & make_nvp("mRectAngle", mRectAngle);
        serializeFields(ar);
    }
};

// Inside a quadrilateral, at the crossing of the lines through matching points of opposite edges.
class ParticleQuadEmitter : public ParticleEmitter {
public:
    ParticleQuadEmitter() = default;
    ParticleQuadEmitter(const ParticleQuadEmitter&) = default;
    void serialize(XmlIArchive& ar) override { serializeShape(ar); }
    void serialize(XmlOArchive& ar) override { serializeShape(ar); }
    std::string getTypeName() const override { return "ParticleQuadEmitter"; }
    void placeParticle(int index) override;

    Vector2<float> mPointLeftTop;
    Vector2<float> mPointLeftBottom;
    Vector2<float> mPointRightTop;
    Vector2<float> mPointRightBottom;

private:
    template <class Archive>
    void serializeShape(Archive& ar) {
        ar & make_nvp("mPointLeftTop", mPointLeftTop);
        ar & make_nvp("mPointLeftBottom", mPointLeftBottom);
        ar & make_nvp("mPointRightTop", mPointRightTop);
        ar & make_nvp("mPointRightBottom", mPointRightBottom);
        serializeFields(ar);
    }
};

// In a disc, angle and distance uniform (so particles crowd towards the centre).
class ParticleCircleEmitter : public ParticleEmitter {
public:
    ParticleCircleEmitter() = default;
    ParticleCircleEmitter(const ParticleCircleEmitter&) = default;
    void serialize(XmlIArchive& ar) override { serializeShape(ar); }
    void serialize(XmlOArchive& ar) override { serializeShape(ar); }
    std::string getTypeName() const override { return "ParticleCircleEmitter"; }
    void placeParticle(int index) override;

    float mRadius = 0.0f;

private:
    template <class Archive>
    void serializeShape(Archive& ar) {
        ar & make_nvp("mRadius", mRadius);
        serializeFields(ar);
    }
};

}  // namespace TK
