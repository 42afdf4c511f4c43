/*
 * Drives one particle effect from key-framed values and fits it into a scene's update and draw
 * passes. The animation writes the emission coefficient and the play value into the node's fields
 * through bound tracks; updateDerived() then hands play state, position and elapsed time to the
 * effect, and draw() hands over alpha and emission before rendering it. The particle system
 * creates the effect, and releaseEffect() gives it back. The methods that store, copy or insert a
 * key end in one setKeyFrame(), while the snapshot and stream methods add this node's four values
 * after the base's part.
 */
#include "animationeditor/ParticleSceneNode.h"

#include <cmath>
#include <vector>

#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "RenderSystem.h"
#include "animationeditor/SceneNodeAnimation.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/SpriteXmlCache.h"
#include "animationeditor/VectorStream.h"

namespace AE {

namespace {

// Can be null, so each caller tests the pointer before using it.
TK::ParticleSystem* particles() { return TK::ParticleSystem::instancePointer(); }

// The six key values a particle key holds.
struct ParticleKey {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float emitCoef = 1.0f;
    TK::Vector2<float> pivot;
    int play = 1;
};

// The index is a position in the animation's key list, not a frame number. The values are copied
// out, so the result stays usable after a later addFrame() changes the list.
ParticleKey keyAt(SceneNodeAnimation& a, uint32_t i) {
    ParticleKey k;
    k.x = a.getValue<float>("posX", i);
    k.y = a.getValue<float>("posY", i);
    k.z = a.getValue<float>("posZ", i);
    k.emitCoef = a.getValue<float>("emitCoef", i);
    k.pivot = a.getValue<TK::Vector2<float>>("pivotPoint", i);
    k.play = a.getValue<int>("play", i);
    return k;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void ParticleFrameData::read(ISceneNode& node, uint32_t frame, bool toWorld) {
    IFrameData::read(node, frame, toWorld);
    SceneNodeAnimation& a = *node.getAnimation();
    uint32_t i = 0;
    // Without a key at the frame both fields keep what they held, which is 1.0 and 1 in a fresh
    // record.
    if (!a.findFrame(frame, &i))
        return;
    mEmitCoef = a.getValue<float>("emitCoef", i);
    mPlay = a.getValue<int>("play", i);
}

// ---- construction ----------------------------------------------------------------------------

ParticleSceneNode::ParticleSceneNode() {
    mRotation = 0.0f;
    mPosition = V2(0.0f, 0.0f);
    mEmitCoef = 1.0f;
    bindParticleTracks();
    if (TK::ParticleSystem* system = particles())
        system->setAutoUpdate(false);
    mPlay = 1;
}

ParticleSceneNode::ParticleSceneNode(const ParticleSceneNode& source, ISceneNode* newParent)
    : ISceneNode(source, newParent),
      mEmitCoef(source.mEmitCoef),
      mPlay(source.mPlay != 0 ? 1 : 0),
      mStencil(source.mStencil),
      mDistortion(source.mDistortion) {
    // The copy needs an effect of its own: both nodes release theirs when destroyed, so a shared
    // one would be given back twice. Without a source effect or a particle system mEffect stays
    // null.
    if (source.mEffect)
        if (TK::ParticleSystem* system = particles()) {
            mEffect = system->createParticleFX(*source.mEffect);
            mEffect->setPosition(getWorldMatrix().getTranslation());
        }
    // The base copy constructor binds the cloned animation's base tracks; these two must be bound
    // here, to the copy's own fields.
    bindParticleTracks();
}

ParticleSceneNode::~ParticleSceneNode() { releaseEffect(); }

void ParticleSceneNode::bindParticleTracks() {
    mAnimation->bindParameter<float>("emitCoef", &mEmitCoef, true);
    mAnimation->bindParameter<int>("play", &mPlay, false);
}

void ParticleSceneNode::releaseEffect() {
    // The pointer is dropped even when the particle system is already gone, so a second call does
    // nothing.
    if (mEffect)
        if (TK::ParticleSystem* system = particles())
            system->releaseParticleFX(mEffect);
    mEffect = nullptr;
}

bool ParticleSceneNode::loadEffect(const std::string& fileName) {
    // Releasing comes first, so a failed load leaves the node without an effect rather than with
    // the previous one. An empty name therefore just drops the effect.
    releaseEffect();
    // A missing file gives no effect instead of ending the program: the scene that names it
    // still loads, and its reader reports the name.
    if (TK::ParticleSystem* system = particles(); system && !fileName.empty())
        mEffect = system->createParticleFX(fileName, false);
    // The name is kept even when no effect came. readState() passes mResourceFile itself, which
    // makes this a harmless self-assignment.
    mResourceFile = fileName;
    return mEffect != nullptr;
}

// ---- frame work ------------------------------------------------------------------------------

void ParticleSceneNode::updateDerived(float dt) {
    ISceneNode::updateDerived(dt);
    // This comes before the early return, so that an effect whose "play" has just become 0 is
    // still told to switch off.
    if (mEffect)
        mEffect->setActive(mPlay != 0);
    if (!mEnabled || mPlay == 0 || !mEffect)
        return;
    // From version 2 on, draw() applies the whole world matrix, so the effect must stay at the
    // origin; with a node at (120, 40), setting that position here too would add the offset twice.
    // Older versions get (120, 40) here and no matrix in draw().
    const V2 position = getDataVersion() < 2 ? getWorldMatrix().getTranslation() : V2(0.0f, 0.0f);
    mEffect->setPosition(position);
    mEffect->update(dt);
}

void ParticleSceneNode::setTime(float seconds, bool recursive) {
    ISceneNode::setTime(seconds, recursive);
    if (!mEffect)
        return;
    // Restarting first makes the state depend on the requested time alone, not on how long the
    // effect has already run.
    mEffect->restart();
    mEffect->update(seconds);
}

void ParticleSceneNode::draw() {
    if (!mEffect || !mEnabled)
        return;
    const int version = getDataVersion();
    if (version >= 1 && mDerivedColor.getAlpha() < 2)
        return;
    // The camera first, so that a mask drawn for the clip lands where the scene shows it.
    applyCameraTransform();
    TK::RenderSystem* rs = TK::RenderSystem::instancePointer();
    if (mStencil)
        SpriteSceneNode::beginMaskedDraw(*this);
    if (mDistortion && rs)
        rs->beginNormalMapPass();
    // The view is read after the camera has been applied, so it can serve as the basis for the
    // placed transform and be put back after rendering.
    TK::Transform2D view;
    if (rs)
        view = rs->getTransform();
    if (version >= 2 && rs) {
        // A copy of the view keeps the camera's values and adds the node's matrix to them.
        TK::Transform2D placed = view;
        placed.hasMatrix = 1;
        placed.matrix = getWorldMatrix();
        rs->setTransform(placed);
    }
    // Maps the 0..255 alpha to 0..1, so 51 becomes 0.2.
    if (version >= 1)
        mEffect->setAlpha(float(mDerivedColor.getAlpha()) / 255.0f);
    mEffect->setEmitCoefficient(mEmitCoef);
    mEffect->render();
    if (version >= 2 && rs)
        rs->setTransform(view);
    if (mStencil && rs)
        rs->endStencilClip();
    if (mDistortion && rs)
        rs->endNormalMapPass();
}

// ---- key frames ------------------------------------------------------------------------------

void ParticleSceneNode::setKeyFrame(float x, float y, float z, float emitCoef, const V2& pivot, int play,
                                    uint32_t frame) {
    SceneNodeAnimation& a = *mAnimation;
    // The frame has to exist before its index is looked up. The key's rotation and colour are not
    // written here, so storeKeyFrame() leaves those to the base call it makes first.
    a.addFrame(frame, false);
    uint32_t i = 0;
    a.findFrame(frame, &i);
    a.getValue<float>("posX", i) = x;
    a.getValue<float>("posY", i) = y;
    a.getValue<float>("emitCoef", i) = emitCoef;
    a.getValue<V2>("pivotPoint", i) = pivot;
    a.getValue<float>("posZ", i) = z;
    a.getValue<int>("play", i) = play;
    a.getValue<float>("scaleX", i) = 1.0f;
    a.getValue<float>("scaleY", i) = 1.0f;
    a.getValue<float>("shear00", i) = mShear.m[0];
    a.getValue<float>("shear01", i) = mShear.m[1];
    a.getValue<float>("shear10", i) = mShear.m[3];
    a.getValue<float>("shear11", i) = mShear.m[4];
}

void ParticleSceneNode::setKeyFrameAt(float frame) {
    const float whole = std::trunc(frame);
    // The fraction is cut, so 41.9 gives 41; negative values and NaN fail the comparison and give
    // 0. The upper limit, 2^32 - 256, is the largest float that fits in uint32_t, as converting a
    // larger one would be undefined.
    const uint32_t f = whole > 0.0f ? static_cast<uint32_t>(std::fmin(whole, 4294967040.0f)) : 0u;
    setKeyFrame(mPosition.x, mPosition.y, mPosZ, mEmitCoef, mPivotPoint, mPlay, f);
}

void ParticleSceneNode::storeKeyFrame(uint32_t frame) {
    ISceneNode::storeKeyFrame(frame);
    setKeyFrame(mPosition.x, mPosition.y, mPosZ, mEmitCoef, mPivotPoint, mPlay, frame);
}

void ParticleSceneNode::writeFrameData(uint32_t frame, const IFrameData& data) {
    ISceneNode::writeFrameData(frame, data);
    SceneNodeAnimation& a = *mAnimation;
    uint32_t i = 0;
    if (!a.findFrame(frame, &i))
        return;
    float emitCoef = mEmitCoef;
    int play = mPlay;
    // Particle data brings its own two values. Data of another kind has none, so the preceding
    // key's values carry on: with keys at 0, 10 and 20, a write to 20 takes them from 10. The
    // first key falls back to the node's current values.
    if (const auto* particle = dynamic_cast<const ParticleFrameData*>(&data)) {
        emitCoef = particle->mEmitCoef;
        play = particle->mPlay;
    } else if (i > 0) {
        emitCoef = a.getValue<float>("emitCoef", i - 1);
        play = a.getValue<int>("play", i - 1);
    }
    a.getValue<float>("emitCoef", i) = emitCoef;
    a.getValue<int>("play", i) = play;
}

void ParticleSceneNode::copyKeyFrame(uint32_t fromFrame, uint32_t toFrame) {
    uint32_t i = 0;
    // An existing key at the target is left alone, and a missing source key makes the call do
    // nothing.
    if (hasKeyFrame(toFrame) || !mAnimation->findFrame(fromFrame, &i))
        return;
    const ParticleKey k = keyAt(*mAnimation, i);
    setKeyFrame(k.x, k.y, k.z, k.emitCoef, k.pivot, k.play, toFrame);
}

void ParticleSceneNode::insertKeyFrame(uint32_t frame) {
    if (hasKeyFrame(frame))
        return;
    SceneNodeAnimation& a = *mAnimation;
    const std::vector<uint32_t>& frames = a.getFrames();
    ParticleKey k;
    if (frames.empty()) {
        k = ParticleKey{mPosition.x, mPosition.y, mPosZ, mEmitCoef, mPivotPoint, mPlay};
    } else if (frame <= frames.front()) {
        k = keyAt(a, 0);
    } else if (frame >= frames.back()) {
        k = keyAt(a, uint32_t(frames.size() - 1));
    } else {
        // Between two keys: the floats blend linearly, "play" holds the earlier key's value.
        uint32_t i = 0;
        // The loop needs ascending frames and stops at the latest on the last key, because frame
        // is below frames.back() here. With keys at 10, 20 and 40 and frame 25 it stops at i = 1,
        // so t = (25 - 20) / (40 - 20) = 0.25 and an emitCoef going from 1 to 2 becomes 1.25.
        while (frames[i + 1] < frame)
            ++i;
        const ParticleKey from = keyAt(a, i);
        const ParticleKey to = keyAt(a, i + 1);
        const float t = float(frame - frames[i]) / float(frames[i + 1] - frames[i]);
        k.x = lerp(from.x, to.x, t);
        k.y = lerp(from.y, to.y, t);
        k.z = lerp(from.z, to.z, t);
        k.emitCoef = lerp(from.emitCoef, to.emitCoef, t);
        k.pivot = V2(lerp(from.pivot.x, to.pivot.x, t), lerp(from.pivot.y, to.pivot.y, t));
        k.play = from.play;
    }
    setKeyFrame(k.x, k.y, k.z, k.emitCoef, k.pivot, k.play, frame);
}

// ---- snapshots and stream --------------------------------------------------------------------

IFrameData* ParticleSceneNode::createFrameData(uint32_t frame, bool toWorld) {
    return new ParticleFrameData(*this, frame, toWorld);
}

ISceneNodeData* ParticleSceneNode::createNodeData(bool toWorld) {
    auto* data = new ParticleSceneNodeData();
    storeNodeData(*data, toWorld);
    return data;
}

void ParticleSceneNode::storeNodeData(ISceneNodeData& data, bool toWorld) {
    ISceneNode::storeNodeData(data, toWorld);
    // A record of another kind gets the base part alone.
    if (auto* d = dynamic_cast<ParticleSceneNodeData*>(&data)) {
        d->mEmitCoef = mEmitCoef;
        d->mPlay = mPlay;
        d->mStencil = mStencil;
        d->mDistortion = mDistortion;
    }
}

void ParticleSceneNode::applyNodeData(const ISceneNodeData& data) {
    ISceneNode::applyNodeData(data);
    if (const auto* d = dynamic_cast<const ParticleSceneNodeData*>(&data)) {
        // The held effect is not replaced; it receives the new values at the next updateDerived()
        // and draw().
        mEmitCoef = d->mEmitCoef;
        mPlay = d->mPlay;
        mStencil = d->mStencil;
        mDistortion = d->mDistortion;
    }
}

void ParticleSceneNode::writeState(DataStream& stream, bool relative) {
    ISceneNode::writeState(stream, relative);
    // readState() must read these four values in the same order and widths.
    DataStream::writeInt32(stream, mEmitCoef);
    DataStream::writeInt32(stream, mPlay);
    DataStream::writeByte(stream, mStencil);
    DataStream::writeByte(stream, mDistortion);
}

void ParticleSceneNode::readState(DataStream& stream) {
    ISceneNode::readState(stream);
    DataStream::readInt32(stream, mEmitCoef);
    DataStream::readInt32(stream, mPlay);
    uint8_t stencil = 0;
    uint8_t distortion = 0;
    // The flags arrive as bytes, and every value other than 0 counts as true.
    DataStream::readByte(stream, stencil);
    DataStream::readByte(stream, distortion);
    mStencil = stencil != 0;
    mDistortion = distortion != 0;
    loadEffect(mResourceFile);
}

}  // namespace AE
