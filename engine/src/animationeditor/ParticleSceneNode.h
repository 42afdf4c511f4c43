#pragma once
// AE::ParticleSceneNode (kind 2): plays one particle effect of the particle system inside a scene.
// The node places the effect, advances it with the scene clock and draws it in the scene's depth
// order. Its key-framed "play" (int, stepped) switches the effect on and off (an effect switched
// off freezes where it is), "emitCoef" (float) scales the emitters' emission rate.
//
// The data version decides how the effect is placed and drawn:
//   below 1: the effect sits at the node's world origin and ignores the node's alpha;
//   1:       as below 1, with the node's alpha, and nothing drawn below alpha 2;
//   2 up:    the effect sits at (0, 0) and is drawn through the node's world matrix.
// Every particle node switches the particle system's automatic update off: effects held by
// nodes advance only through their nodes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneNodeData.h"

namespace TK {
class ParticleFX;
}

namespace AE {

struct ParticleSceneNodeData : ISceneNodeData {
    float mEmitCoef = 1.0f;
    int mPlay = 1;
    bool mStencil = false;
    bool mDistortion = false;

    size_t getDataSize() const { return 126; }
};

class ParticleFrameData : public IFrameData {
public:
    float mEmitCoef = 1.0f;
    int mPlay = 1;

    ParticleFrameData() = default;
    ParticleFrameData(ISceneNode& node, uint32_t frame, bool toWorld) { read(node, frame, toWorld); }
    // The base fields, then "emitCoef" and "play" of the node's key at the frame.
    void read(ISceneNode& node, uint32_t frame, bool toWorld) override;
    size_t getDataSize() const override {
        return size_t(reinterpret_cast<const char*>(&mPlay + 1) - reinterpret_cast<const char*>(&mPosition));
    }
};

class ParticleSceneNode : public ISceneNode {
public:
    ParticleSceneNode();
    // The base copy; a source holding an effect gives the copy a restarted copy of it.
    ParticleSceneNode(const ParticleSceneNode& source, ISceneNode* newParent);
    // Gives the effect back to the particle system.
    ~ParticleSceneNode() override;

    int getType() const override { return SCENE_NODE_PARTICLE; }
    void updateDerived(float dt) override;
    // The values are stored; the matrices follow at the next refresh.
    void setRotation(float degrees) override { mRotation = degrees; }
    void setScaleX(float scale) override { mScaleX = scale; }
    void setScaleY(float scale) override { mScaleY = scale; }
    // 64 x 64 whatever the scale.
    V2 getSize() const override { return V2(64.0f, 64.0f); }
    void storeKeyFrame(uint32_t frame) override;
    void writeFrameData(uint32_t frame, const IFrameData& data) override;
    // The base's, then the effect is restarted and advanced by the time in one step.
    void setTime(float seconds, bool recursive) override;
    ISceneNode* clone(ISceneNode* newParent) const override { return new ParticleSceneNode(*this, newParent); }
    void copyKeyFrame(uint32_t fromFrame, uint32_t toFrame) override;
    void insertKeyFrame(uint32_t frame) override;
    IFrameData* createFrameData(uint32_t frame, bool toWorld) override;
    void applyNodeData(const ISceneNodeData& data) override;
    ISceneNodeData* createNodeData(bool toWorld) override;
    void storeNodeData(ISceneNodeData& data, bool toWorld) override;
    void writeState(DataStream& stream, bool relative) override;
    // Takes a new effect of the node's resource file after the values.
    void readState(DataStream& stream) override;
    void draw() override;

    using ISceneNode::setKeyFrame;
    // Adds the frame (an existing one is kept) and writes position, "emitCoef", pivot, depth and
    // "play" into its key, with scale 1 and the node's shear.
    void setKeyFrame(float x, float y, float z, float emitCoef, const V2& pivot, int play, uint32_t frame);
    // The key at the frame (truncated towards zero) from the current values.
    void setKeyFrameAt(float frame);

    // Gives the held effect back and takes one of the file; false when none could be had (the
    // node then holds none and draws nothing). A missing file is not fatal here.
    bool loadEffect(const std::string& fileName);
    TK::ParticleFX* getEffect() const { return mEffect; }
    // The key-framed "play" value is not 0 (not the node's own playing state, isPlaying).
    bool isEffectActive() const { return mPlay != 0; }
    int getPlay() const { return mPlay; }
    void setPlay(int play) { mPlay = play; }
    float getEmitCoef() const { return mEmitCoef; }
    void setEmitCoef(float coefficient) { mEmitCoef = coefficient; }
    bool getStencil() const { return mStencil; }
    void setStencil(bool stencil) { mStencil = stencil; }
    bool getDistortion() const { return mDistortion; }
    void setDistortion(bool distortion) { mDistortion = distortion; }

private:
    void bindParticleTracks();
    void releaseEffect();

    TK::ParticleFX* mEffect = nullptr;
    float mEmitCoef = 1.0f;
    int mPlay = 1;
    bool mStencil = false;
    bool mDistortion = false;
};

}  // namespace AE
