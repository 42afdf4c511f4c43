#pragma once
// AE::SpriteSceneNode (kind 1): draws one TK::Sprite under the node's world matrix. Beyond the
// base tracks it animates the shown source rectangle ("frameIndex" into the rectangles of the
// sprite description's "Animation/Frames"), an offset of it ("texPos"), the blend mode and a clip
// rectangle, and it takes part in stencil masking: stencil mode 1 makes the node a mask (written
// into the stencil only), mode 2 clips the node to the nearest mask ancestor.
#include <cstdint>
#include <string>
#include <vector>

#include "Rect.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneNodeData.h"

namespace TK {
class Sprite;
class SpriteAnimation;
class LuaScript2;
class XmlDataReader;
}  // namespace TK

namespace AE {

struct SpriteSceneNodeData : ISceneNodeData {
    int32_t mBlendMode = 0;
    int32_t mFrameIndex = 0;
    TK::Vector2<float> mTexPos;
    TK::Rect mSrcRect;
    TK::Rect mFrameRect;
    bool mDistortion = false;
    int32_t mStencilMode = 0;
    std::vector<TK::Rect> mKeys;  // the "srcRect" keys in order
    bool mClipEnabled = false;
    TK::Rect mClipRect;
};

class SpriteFrameData : public IFrameData {
public:
    int32_t mBlendMode = 0;
    int32_t mFrameIndex = 0;
    bool mAnimFrameIndex = false;
    TK::Vector2<float> mTexPos;
    bool mClipEnabled = false;
    TK::Rect mClipRect;

    SpriteFrameData() = default;
    SpriteFrameData(ISceneNode& node, uint32_t frame, bool toWorld);
    void read(ISceneNode& node, uint32_t frame, bool toWorld) override;
};

class SpriteSceneNode : public ISceneNode {
public:
    SpriteSceneNode();
    // The sprite is a copy of the source's; a source without a sprite gives a copy without one.
    SpriteSceneNode(const SpriteSceneNode& source, ISceneNode* newParent);
    ~SpriteSceneNode() override;

    int getType() const override { return SCENE_NODE_SPRITE; }
    // Base work, then the shown rectangle, the frame rectangle and the blend mode.
    void updateDerived(float dt) override;
    V2 getWorldOrigin() const override { return getWorldMatrix().getTranslation(); }
    // The sprite's quad under the world matrix, then the children.
    bool hitTest(int x, int y, bool useAlpha) override;
    V2 getSize() const override;
    void setSize(const V2& size) override;
    void storeKeyFrame(uint32_t frame) override;
    void writeFrameData(uint32_t frame, const IFrameData& data) override;
    ISceneNode* clone(ISceneNode* newParent) const override { return new SpriteSceneNode(*this, newParent); }
    void copyKeyFrame(uint32_t fromFrame, uint32_t toFrame) override;
    void insertKeyFrame(uint32_t frame) override;
    IFrameData* createFrameData(uint32_t frame, bool toWorld) override;
    void applyNodeData(const ISceneNodeData& data) override;
    ISceneNodeData* createNodeData(bool toWorld) override;
    void storeNodeData(ISceneNodeData& data, bool toWorld) override;
    void writeState(DataStream& stream, bool relative) override;
    void readState(DataStream& stream) override;
    void draw() override;

    using ISceneNode::setKeyFrame;
    void setKeyFrame(float x, float y, float z, float angle, float scaleX, float scaleY, const TK::Color& color,
                     int blendMode, const V2& pivot, int frameIndex, const V2& texPos, const TK::Matrix3& shear,
                     bool animFrameIndex, bool clipEnabled, const TK::Rect& clipRect, uint32_t frame);

    // The sprite of the description file under the name (XML first with data version 1 or more).
    void loadSprite(const std::string& file, const std::string& spriteName);
    // One image file as the whole sprite.
    void loadImage(const std::string& file);
    // The source rectangles of "<spriteName>/Animation/Frames" of the node's description; last 0
    // reads to the end.
    void loadFrameAnimation(const std::string& spriteName, int first, int last, int step);
    void loadLuaFrameAnimation(const std::string& spriteName);
    // The node owns the sprite from now on (the one held before goes back to the sprite manager).
    void setSprite(TK::Sprite* sprite);
    TK::Sprite* getSprite() const { return mSprite; }
    bool hasSprite() const { return mSprite != nullptr; }
    int getFrame(int index) const;
    int getFrameCount() const { return static_cast<int>(mFrameList.size()); }
    int getBlendMode() const { return mBlendMode; }
    void setBlendMode(int mode) { mBlendMode = mode; }
    bool getDistortion() const { return mDistortion; }
    void setDistortion(bool distortion) { mDistortion = distortion; }
    int getUseStencil() const { return mStencilMode; }
    void setUseStencil(int mode) { mStencilMode = mode; }
    bool isClipEnabled() const { return mClipEnabled; }
    void setClipEnabled(bool enabled) { mClipEnabled = enabled; }
    const TK::Rect& getClipRect() const { return mClipRect; }
    void setClipRect(const TK::Rect& rect) { mClipRect = rect; }
    int getFrameIndex() const { return mFrameIndex; }
    const TK::Rect& getSrcRect() const { return mSrcRect; }
    const TK::Rect& getFrameRect() const { return mFrameRect; }
    const V2& getTexPos() const { return mTexPos; }
    uint32_t getSrcRectKeyCount() const;

    // Writes this mask's sprite into the stencil buffer (stencil mode 1 only).
    void drawStencilMask();
    // For nodes that clip to a mask ancestor: finds it, writes it when needed and starts the clip.
    static void beginMaskedDraw(ISceneNode& node);

private:
    void bindSpriteTracks(bool animFrameIndex);
    void releaseSprite();
    void appendSrcRect(const TK::Rect& rect, int sourceIndex);

    TK::Sprite* mSprite = nullptr;
    int32_t mBlendMode = 0;
    bool mDistortion = false;
    TK::SpriteAnimation* mSpriteAnimation = nullptr;
    int32_t mFrameIndex = 0;
    V2 mTexPos;
    TK::Rect mSrcRect;
    TK::Rect mFrameRect;
    std::vector<int32_t> mFrameList;
    bool mAnimFrameIndex = false;
    bool mClipEnabled = false;
    TK::Rect mClipRect;
    int32_t mStencilMode = 0;
    uint8_t* mFrameIndexInterpolate = nullptr;
};

}  // namespace AE
