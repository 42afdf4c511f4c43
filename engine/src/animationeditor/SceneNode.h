#pragma once
// AE::ISceneNode, the base of every node of an animation-editor scene: local transform values
// (position, depth, rotation in degrees, scale, pivot, shear), a colour, a play state, a key-frame
// animation whose twelve tracks are bound to those values, named markers and owned children.
//
// The owner of a scene calls update(dt) on its root once per frame and render() once per draw
// pass. The base node draws nothing; node kinds derive from it:
//   - report their kind number from getType() (SceneNodeKind; 0 for plain and game-side nodes),
//   - supply a copy constructor (source, new parent) behind clone(),
//   - draw in draw(), which every kind that puts something on screen begins with
//     applyCameraTransform(); draw() is called for every node of the tree, so a kind checks
//     isEnabled() itself,
//   - bind their own animated fields in their constructors (after the base's twelve tracks) and
//     again in their copy constructors,
//   - call the base operation first when they override updateDerived, setTime, writeFrameData,
//     storeNodeData, applyNodeData, writeState or readState (they then append their own part).
//
// Transform convention (row vectors, translation in the third row):
//   local = T(-pivot) * S(scale) * shear * R(rotation) * T(position + pivot)
//   world = local * parent's world
// The local matrix is rebuilt only when a value moved by more than 0.001 or the parent changed.
#include <cstdint>
#include <string>
#include <vector>

#include "Color.h"
#include "LifeHandle.h"
#include "Matrix3.h"
#include "Transform2D.h"
#include "Vector2.h"
#include "animationeditor/SceneNodeAnimation.h"

namespace AE {

class DataStream;
class IFrameData;
struct ISceneNodeData;
class Marker;
class MovieCamera;

// The kind numbers getType() reports.
enum SceneNodeKind : int {
    SCENE_NODE_PLAIN = 0,
    SCENE_NODE_SPRITE = 1,
    SCENE_NODE_PARTICLE = 2,
    SCENE_NODE_SOUND = 3,
    SCENE_NODE_TEXT = 4,
    SCENE_NODE_CAMERA = 5,
};

class ISceneNode {
public:
    using V2 = TK::Vector2<float>;
    // Reads the node while it lives and null once it is deleted; a node made later in the same
    // place does not pass for it.
    using Handle = TK::LifeHandle<ISceneNode>;

    ISceneNode();
    // Copies the node for a new parent (null: a detached copy): names, transform, colour, flags, a
    // copy of the animation (re-bound to the copy's fields), then clones of the children and
    // copies of the markers. The copy is not playing and has no camera of its own.
    ISceneNode(const ISceneNode& source, ISceneNode* newParent);
    ISceneNode(const ISceneNode&) = delete;
    ISceneNode& operator=(const ISceneNode&) = delete;

    // --- Virtual operations ---
    // Deletes the children (last first), the markers and the animation, then leaves the parent
    // (taking the node's segments out of the ancestors' markers) and the list of loaded scenes.
    virtual ~ISceneNode();
    virtual int getType() const { return SCENE_NODE_PLAIN; }
    // Per-frame derived work of an enabled node: the derived colour, then the markers.
    virtual void updateDerived(float dt);
    // Translation of the first child's world matrix when there are children, else of its own.
    virtual V2 getWorldOrigin() const;
    virtual void setRotation(float degrees);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    virtual void setPlaying(bool playing, bool recursive);
    virtual bool moveKeyFrame(uint32_t fromFrame, uint32_t toFrame);
    // Scene coordinates in whole pixels. The base: false for a disabled node, for alpha 0 with
    // useAlpha, for a childless node or a scale below 0.0001; otherwise whether a child is hit.
    virtual bool hitTest(int x, int y, bool useAlpha);
    // (64 sx, 64 sy) with a parent; (0, 0) for a root.
    virtual V2 getSize() const;
    virtual V2 getBoundsSize() const;
    virtual void setSize(const V2& size);
    virtual void storeKeyFrame(uint32_t frame);
    virtual void writeFrameData(uint32_t frame, const IFrameData& data);
    virtual void removeKeyFrame(uint32_t frame);
    virtual void goToFrame(uint32_t frame);
    // Stores the local position; the transform follows at the next refresh.
    virtual void setPosition(const V2& position);
    // Seeks the animation (clamped at 0), applies the values and runs update(0) on this node.
    virtual void setTime(float seconds, bool recursive);
    virtual ISceneNode* clone(ISceneNode* newParent) const;
    virtual void copyKeyFrame(uint32_t fromFrame, uint32_t toFrame);
    virtual void insertKeyFrame(uint32_t frame);
    // Records owned by the caller.
    virtual IFrameData* createFrameData(uint32_t frame, bool toWorld);
    virtual void applyNodeData(const ISceneNodeData& data);
    virtual ISceneNodeData* createNodeData(bool toWorld);
    virtual void storeNodeData(ISceneNodeData& data, bool toWorld);
    // Called when the node is stopped (stop, and pause of an ancestor).
    virtual void stopDerived() {}
    virtual void writeState(DataStream& stream, bool relative);
    virtual void readState(DataStream& stream);
    virtual void draw() {}

    Handle handle() const { return mLife.handle(); }

    // --- Tree ---
    // keepLocal false keeps the world transform (the local values are recomputed).
    void setParent(ISceneNode* newParent, bool keepLocal);
    void addChild(ISceneNode* child, bool keepLocal);
    void removeChild(ISceneNode* child, bool keepLocal);
    ISceneNode* getParent() const { return mParent; }
    int getChildCount() const { return static_cast<int>(mChildren.size()); }
    ISceneNode* getChild(int index) const { return mChildren[index]; }
    const std::vector<ISceneNode*>& getChildren() const { return mChildren; }
    ISceneNode* getRoot();

    // --- Transform ---
    void setPosZ(float z) { mPosZ = z; }
    void setPivotPoint(float x, float y) { mPivotPoint.set(x, y); }
    void setWorldPosition(const V2& point);
    void setX(float x);
    void setY(float y);
    void setShear(const TK::Matrix3& shear) { mShear = shear; }
    void refreshTransform();
    void rebuildTransform();
    const V2& getPosition() const { return mPosition; }
    float getPosZ() const { return mPosZ; }
    float getRotation() const { return mRotation; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    const V2& getPivotPoint() const { return mPivotPoint; }
    const TK::Matrix3& getShear() const { return mShear; }
    const V2& getWorldPosition() const { return mWorldPosition; }
    const TK::Matrix3& getWorldMatrix() const { return mWorldMatrix; }
    const TK::Matrix3& getLocalMatrix() const { return mLocalMatrix; }
    float getWorldRotation() const;

    // --- Names and colour ---
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getResourceFile() const { return mResourceFile; }
    void setResourceFile(const std::string& file) { mResourceFile = file; }
    const std::string& getResourceName() const { return mResourceName; }
    void setResourceName(const std::string& name) { mResourceName = name; }
    TK::Color getColor() const { return mColor; }
    TK::Color getDerivedColor() const { return mDerivedColor; }
    // Own colour; the derived colour is recomputed at once.
    void setColor(const TK::Color& color);
    // Own colour from floats 0..1; the derived colour follows at the next updateDerived.
    void setColorFromFloats(float r, float g, float b, float a);
    bool isParallaxEnabled() const { return mParallaxEnabled; }
    void setParallaxEnabled(bool enabled) { mParallaxEnabled = enabled; }

    // --- Frame work ---
    // Per-frame update of the subtree: a disabled node's clock, the animation step, the transform
    // refresh, the derived updates of enabled nodes, the camera choice.
    void update(float dt);
    // Draws the subtree: every node, sorted by ascending depth (equal depths keep tree order), with
    // the render system's view transform saved and restored around it.
    void render();
    // Sets the view transform of the root's camera (with parallax) on the render system.
    void applyCameraTransform();
    MovieCamera* getRootCamera();
    MovieCamera* getCamera() const { return mCamera; }
    void setCamera(MovieCamera* camera) { mCamera = camera; }
    bool isPlaying() const { return mPlaying; }
    bool isEnabled() const { return mEnabled; }
    bool isLooped() const { return mLoop; }
    bool isReverse() const { return mReverse; }
    bool getCameraSelection() const { return mCameraSelection; }
    void setCameraSelection(bool enabled) { mCameraSelection = enabled; }
    SceneNodeAnimation* getAnimation() const { return mAnimation; }

    // --- Lookup ---
    // Breadth first, this node first.
    ISceneNode* findNode(const std::string& name);
    // "/"-separated names starting with this node's own name.
    ISceneNode* findByPath(const std::string& path);
    // Every node below this one, level by level.
    std::vector<ISceneNode*> getDescendants() const;

    // --- Playback ---
    void playForward(bool recursive);
    void play(bool reverse, bool recursive);
    // Not playing, clock rewound to 0 (values re-applied at the next update(0) or setTime).
    void stop(bool recursive);
    // Not playing, clock kept; with recursive the children are stopped (rewound), not paused.
    void pause(bool recursive);
    void setFrameRate(float fps, bool recursive);
    void setLoop(bool loop, bool recursive);
    // The node and every descendant.
    void setEnabled(bool enabled);

    // --- Markers (owned) ---
    void addMarker(Marker* marker);
    int getMarkerCount() const { return static_cast<int>(mMarkers.size()); }
    Marker* getMarkerAt(int index) const { return mMarkers[index]; }
    Marker* findMarker(const std::string& name) const;
    // As findMarker, logging "ERROR: Can't find marker ..." when there is none.
    Marker* getMarker(const std::string& name) const;
    // Play the marker; the marker (null when absent) is returned for callers that keep it.
    Marker* playMarker(const std::string& name, bool restart);
    Marker* playMarkerIfExists(const std::string& name, bool restart);
    void stopMarker(const std::string& name, bool all);
    void resetMarkers(bool recursive, bool restart);

    // --- Key frames ---
    void setKeyFrame(float x, float y, float z, float angle, float scaleX, float scaleY, const TK::Color& color,
                     const V2& pivot, const TK::Matrix3& shear, uint32_t frame);
    bool hasKeyFrame(uint32_t frame) const;
    uint32_t getKeyFrameNumber(uint32_t index) const;
    std::vector<uint32_t> getKeyFrames() const { return mAnimation->getFrames(); }
    int getAnimationTrackCount() const { return static_cast<int>(mAnimation->getTrackCount()); }
    template <class T>
    T& getKeyValue(uint32_t index, const std::string& name) {
        return mAnimation->getValue<T>(name, index);
    }
    template <class T>
    T getAnimatedValue(const std::string& name) {
        return mAnimation->getCurrentValue<T>(name);
    }
    // The world matrix from the keys of the segment that holds the frame (this node's and its
    // ancestors'); a node without keys uses its current local matrix.
    TK::Matrix3 getWorldMatrixAtFrame(uint32_t frame) const;
    // The node's own local matrix and colour from the key that starts the segment holding the
    // frame, as its animation sets them while it stands on that key (the colour through the
    // track's blend: SceneNodeAnimation::getValueOnKey); without keys, its current ones.
    TK::Matrix3 getLocalMatrixAtFrame(uint32_t frame) const;
    TK::Color getColorAtFrame(uint32_t frame) const;

protected:
    // Pre-order passes of update().
    void stepAnimation(float dt);
    void updateDerivedTree(float dt);
    void selectCamera();
    // Derived colour: own colour times the parent's derived colour.
    void updateDerivedColor();
    void bindTracks();
    void gather(std::vector<ISceneNode*>& list);
    // Values for storeNodeData / writeState relative to the parent (rotation in degrees).
    void relativeTransform(V2& position, float& rotation, V2& scale, TK::Matrix3& shear) const;

    std::string mResourceFile;
    std::string mName = "default";
    std::string mResourceName = "default";
    std::vector<ISceneNode*> mChildren;
    ISceneNode* mParent = nullptr;
    float mPosZ = 0.0f;
    V2 mPosition;
    V2 mWorldPosition;
    float mRotation = 0.0f;
    V2 mPivotPoint;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    V2 mBuiltPosition;
    float mBuiltRotation = 0.0f;
    V2 mBuiltPivotPoint;
    float mBuiltScaleX = 0.0f;
    float mBuiltScaleY = 0.0f;
    TK::Matrix3 mBuiltShear;
    bool mTransformChanged = false;
    ISceneNode* mBuiltParent = nullptr;
    TK::Matrix3 mLocalMatrix;
    V2 mReserved;  // carried by the node-state stream only
    TK::Color mColor = TK::Color::fromARGB(0xFFFFFFFFu);
    TK::Color mDerivedColor = TK::Color::fromARGB(0xFFFFFFFFu);
    MovieCamera* mCamera = nullptr;
    bool mPlaying = false;
    bool mEnabled = true;
    SceneNodeAnimation* mAnimation = nullptr;
    bool mLoop = false;
    uint8_t mFlags[5] = {0, 0, 0, 1, 0};  // carried by the node-state stream only
    bool mReverse = false;
    int32_t mRangeFrom = 0;
    int32_t mRangeTo = 0;
    bool mCameraSelection = true;
    TK::Matrix3 mWorldMatrix;
    TK::Matrix3 mShear;
    std::vector<Marker*> mMarkers;
    bool mParallaxEnabled = true;
    TK::LifeCell<ISceneNode> mLife{this};
};

// The sprite node whose sprite is in the stencil buffer during one render() (null outside it).
extern ISceneNode* currentStencilMask;

// Process-wide list of loaded scene roots (not owned), guarded by a lock: loading jobs add roots,
// destruction removes them.
void registerLoadedScene(ISceneNode* root);
void unregisterLoadedScene(ISceneNode* root);
bool isLoadedScene(const ISceneNode* root);

}  // namespace AE
