#pragma once
// AE::MovieCamera (kind 5): a scene node whose animated position, rotation and scale are the view
// of the whole scene. When a scene's root has a camera, every drawing node draws through its view
// (the camera's position negated, its scale and rotation), with the parallax of the node's depth.
// A scene may hold several cameras; each has activation frames (key frames of its animation), and
// the root uses the camera whose latest activation lies closest behind the current time. The
// camera draws nothing.
#include <cstdint>
#include <vector>

#include "Transform2D.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneNodeData.h"

namespace AE {

struct CameraData : ISceneNodeData {
    TK::Transform2D mView;
    float mClock = 0.0f;
    float mParallaxCoef = 0.0f;
    std::vector<int32_t> mActivationFrames;
};

class MovieCamera : public ISceneNode {
public:
    MovieCamera();
    // Copies the view, clock, activation data and coefficient as well.
    MovieCamera(const MovieCamera& source, ISceneNode* newParent);
    // A root that views the scene through this camera forgets it.
    ~MovieCamera() override;

    int getType() const override { return SCENE_NODE_CAMERA; }
    // Refreshes the view; while playing (and the root chooses cameras) advances the clock and the
    // activation bookkeeping. No derived colour, no markers.
    void updateDerived(float dt) override;
    void setRotation(float degrees) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setPosition(const V2& position) override;
    bool moveKeyFrame(uint32_t fromFrame, uint32_t toFrame) override;
    V2 getSize() const override { return V2(0.5f, 0.5f); }
    void storeKeyFrame(uint32_t frame) override;
    void removeKeyFrame(uint32_t frame) override;
    // Seeks, re-chooses the parent's camera and recomputes the activation data for the time.
    void setTime(float seconds, bool recursive) override;
    ISceneNode* clone(ISceneNode* newParent) const override;
    void applyNodeData(const ISceneNodeData& data) override;
    ISceneNodeData* createNodeData(bool toWorld) override;
    void storeNodeData(ISceneNodeData& data, bool toWorld) override;
    void writeState(DataStream& stream, bool relative) override;
    void readState(DataStream& stream) override;

    using ISceneNode::setKeyFrame;
    // The camera's key: position, rotation, scale (and the current shear); becomes an activation
    // frame when this camera is the camera of its parent's tree.
    void setKeyFrame(const V2& position, float angle, const V2& scale, uint32_t frame);
    // Only key frames are accepted, each once; the list stays ascending.
    void addActivationFrame(int32_t frame);
    void removeActivationFrame(int32_t frame);
    std::vector<int32_t> getActivationFrames() const { return mActivationFrames; }
    // Makes this camera the camera of its parent.
    void attachToParent();
    float getActivationTime() const { return mActivationTime; }
    float getClock() const { return mClock; }
    TK::Transform2D getViewTransform() const { return mView; }
    float getParallaxCoef() const { return mParallaxCoef; }
    void setParallaxCoef(float coef) { mParallaxCoef = coef; }
    // Chooses the parent's camera among its camera children by this camera's clock.
    void selectCameraByTime();

private:
    void refreshView();
    bool rootChoosesCameras();

    TK::Transform2D mView;
    float mClock = 0.0f;
    float mNextActivationTime = 0.0f;
    float mNextActivationIndex = 0.0f;
    float mActivationTime = 0.0f;
    std::vector<int32_t> mActivationFrames;
    float mParallaxCoef = 1.0f;
};

}  // namespace AE
