#pragma once
// Snapshots of scene nodes: ISceneNodeData (the state of one node, made by createNodeData and put
// back with applyNodeData) and IFrameData (the values of one key frame of one node, with the curve
// fields of position, rotation and scale). Node kinds derive their own records from both.
#include <cstddef>
#include <cstdint>

#include "Color.h"
#include "Matrix3.h"
#include "Vector2.h"

namespace AE {

class ISceneNode;

struct ISceneNodeData {
    TK::Vector2<float> mPosition;
    float mRotation = 0.0f;
    TK::Vector2<float> mPivotPoint;
    float mScaleX = 0.0f;
    float mScaleY = 0.0f;
    float mPosZ = 0.0f;
    TK::Color mColor;
    TK::Color mDerivedColor;
    TK::Matrix3 mWorldMatrix;
    TK::Matrix3 mShear;
    bool mParallaxEnabled = false;
    bool mEnabled = false;
    bool mLoop = false;

    ISceneNodeData() = default;
    virtual ~ISceneNodeData() = default;
};

class IFrameData {
public:
    TK::Vector2<float> mPosition;
    TK::Vector2<float> mPositionBezier;
    TK::Vector2<float> mPositionBezierCoeff;
    bool mPositionBezierEnabled = false;
    TK::Vector2<float> mPivotPoint;
    float mRotation = 0.0f;
    float mRotationBezier = 0.0f;
    float mRotationBezierCoeff = 0.0f;
    bool mRotationBezierEnabled = false;
    TK::Vector2<float> mScale;
    TK::Vector2<float> mScaleBezier;
    TK::Vector2<float> mScaleBezierCoeff;
    bool mScaleBezierEnabled = false;
    float mPosZ = 0.0f;
    TK::Color mColor;
    TK::Matrix3 mShear;

    IFrameData() = default;
    // The defaults, then read(node, frame, toWorld).
    IFrameData(ISceneNode& node, uint32_t frame, bool toWorld);
    virtual ~IFrameData() = default;

    // Fills the record from the node's key at the frame; with toWorld the transform is made
    // relative to the scene (the ancestors' keys at that frame). A frame without a key leaves the
    // record as it is.
    virtual void read(ISceneNode& node, uint32_t frame, bool toWorld);
    // Bytes from the first field to the end of the last one.
    virtual size_t getDataSize() const {
        return size_t(reinterpret_cast<const char*>(&mShear + 1) - reinterpret_cast<const char*>(&mPosition));
    }
};

}  // namespace AE
