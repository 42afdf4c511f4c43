/*
 * Draws a sprite whose image part, blend mode, texture offset and clip rectangle come from
 * animation tracks. A second animation, mSpriteAnimation, serves as a plain list of source
 * rectangles, filled by the frame loaders and indexed by mFrameIndex. updateDerived picks the
 * rectangle and shifts it by the texture offset; draw hands the result to the sprite and renders
 * it. Nodes of stencil mode 1 are masks, and nodes of mode 2 are clipped to their nearest mask
 * ancestor, with currentStencilMask shared by all sprite nodes to remember which mask the stencil
 * holds.
 */
#include "animationeditor/SpriteSceneNode.h"

#include <cmath>

#include "ConfigManager.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteManager.h"
#include "SpriteScriptScope.h"
#include "XmlDataReader.h"
#include "animationeditor/SpriteXmlCache.h"
#include "animationeditor/VectorStream.h"

extern "C" {
#include <lua.h>
}

namespace AE {

namespace {

TK::SpriteManager<TK::Sprite>* sprites() { return TK::SpriteManager<TK::Sprite>::getInstance(); }

// Edges go out as left, top, right, bottom, and readRect depends on that order. The clip rectangle
// in writeState uses another order and does not pass through here.
void writeRect(DataStream& s, const TK::Rect& r) {
    DataStream::writeInt32(s, r.left);
    DataStream::writeInt32(s, r.top);
    DataStream::writeInt32(s, r.right);
    DataStream::writeInt32(s, r.bottom);
}

void readRect(DataStream& s, TK::Rect& r) {
    DataStream::readInt32(s, r.left);
    DataStream::readInt32(s, r.top);
    DataStream::readInt32(s, r.right);
    DataStream::readInt32(s, r.bottom);
}

// Opening and closing levels of a description, XML or Lua alike.
struct XmlLevels {
    TK::XmlDataReader& r;
    bool open(const char* name) { return r.openNode(name); }
    void close() { r.closeNode(); }
    // Advancing the iterator moves the reader itself, which is why the rectangle is asked of r and
    // not of the iterator. The rect is made anew for each entry so that no values carry over from
    // the one before.
    template <class F>
    void eachEntry(F f) {
        for (TK::XmlDataReader::ChildIterator it = r.begin(); it != r.end(); ++it) {
            TK::Rect rect;
            r.getRect("SrcRect0", &rect);
            f(rect);
        }
    }
};

// Has the same open, close and eachEntry as XmlLevels, which lets one generic walk in
// loadFrameAnimation serve both formats.
struct LuaLevels {
    TK::LuaScript2& s;
    bool open(const char* name) { return s.openTable(name); }
    void close() { s.closeTable(); }
    template <class F>
    void eachEntry(F f) {
        for (TK::LuaScript2::iterator it = s.begin(); it != s.end(); ++it) {
            // An entry that is not a table ends the walk; the entries passed on before it remain
            // with the caller. The two pops remove the key and value of the traversal, without
            // which the closeTable calls that follow would work on the wrong stack level.
            if (!s.openCurrentTable()) {
                lua_pop(s.getLuaState(), 2);  // leave the iteration early
                return;
            }
            TK::Rect rect;
            s.getRect("SrcRect0", &rect);
            float duration = 0.0f;
            s.getFloat("duration", &duration);
            s.closeTable();
            f(rect);
        }
    }
};

}  // namespace

// ---- records ---------------------------------------------------------------------------------

SpriteFrameData::SpriteFrameData(ISceneNode& node, uint32_t frame, bool toWorld) { read(node, frame, toWorld); }

void SpriteFrameData::read(ISceneNode& node, uint32_t frame, bool toWorld) {
    IFrameData::read(node, frame, toWorld);
    SceneNodeAnimation& a = *node.getAnimation();
    uint32_t i = 0;
    // With no key at the frame, the sprite fields below stay unchanged.
    if (!a.findFrame(frame, &i))
        return;
    mBlendMode = a.getValue<int>("blendMode", i);
    mFrameIndex = a.getValue<int>("frameIndex", i);
    mAnimFrameIndex = a.getValue<bool>("animFrameIndex", i);
    mTexPos = a.getValue<TK::Vector2<float>>("texPos", i);
    mClipEnabled = a.getValue<bool>("clipEnabled", i);
    mClipRect.set(a.getValue<float>("clipRectL", i), a.getValue<float>("clipRectT", i),
                  a.getValue<float>("clipRectR", i), a.getValue<float>("clipRectB", i));
}

// ---- construction ----------------------------------------------------------------------------

SpriteSceneNode::SpriteSceneNode() {
    bindSpriteTracks(false);
    mSpriteAnimation = new TK::SpriteAnimation();
    mSpriteAnimation->bindParameter<TK::Rect>("srcRect", &mSrcRect, false);
    // A sprite without an image, so that a later loadImage has an object to fill.
    mSprite = sprites()->createSprite(nullptr);
}

SpriteSceneNode::SpriteSceneNode(const SpriteSceneNode& source, ISceneNode* newParent)
    : ISceneNode(source, newParent),
      mBlendMode(source.mBlendMode),
      mDistortion(source.mDistortion),
      mSrcRect(source.mSrcRect),
      mAnimFrameIndex(source.mAnimFrameIndex),
      mClipEnabled(source.mClipEnabled),
      mClipRect(source.mClipRect),
      mStencilMode(source.mStencilMode) {
    // A source without a sprite gives a copy without one (its resource file need not be an image).
    if (source.mSprite)
        mSprite = sprites()->createSpriteCopy(*source.mSprite);
    // The bindings must point at this node's fields. The copied flag decides whether the frame
    // index track starts out interpolated or stepped.
    bindSpriteTracks(mAnimFrameIndex);
    mSpriteAnimation = new TK::SpriteAnimation();
    mSpriteAnimation->bindParameter<TK::Rect>("srcRect", &mSrcRect, false);
    // The new list is empty, so the rectangles are appended one at a time. mFrameList can be
    // shorter than the list of rectangles; a key without a recorded source index gets -1.
    const uint32_t keys = source.getSrcRectKeyCount();
    for (uint32_t k = 0; k < keys; ++k)
        appendSrcRect(source.mSpriteAnimation->getParameterKey<TK::Rect>("srcRect", k),
                      k < source.mFrameList.size() ? source.mFrameList[k] : -1);
}

SpriteSceneNode::~SpriteSceneNode() {
    delete mSpriteAnimation;
    mFrameList.clear();
    releaseSprite();
    // A pointer left behind could equal the address of a mask node created later, and
    // beginMaskedDraw would then take that mask as already drawn.
    if (currentStencilMask == this)
        currentStencilMask = nullptr;
}

// The last argument of bindParameter says whether a track is interpolated. Modes and flags step
// from key to key, while the texture offset and the four clip edges glide between keys.
void SpriteSceneNode::bindSpriteTracks(bool animFrameIndex) {
    SceneNodeAnimation& a = *mAnimation;
    a.bindParameter<int>("blendMode", &mBlendMode, false);
    a.bindParameter<int>("frameIndex", &mFrameIndex, animFrameIndex);
    a.bindParameter<bool>("animFrameIndex", &mAnimFrameIndex, false);
    a.bindParameter<V2>("texPos", &mTexPos, true);
    a.bindParameter<bool>("clipEnabled", &mClipEnabled, false);
    a.bindParameter<float>("clipRectL", &mClipRect.left, true);
    a.bindParameter<float>("clipRectT", &mClipRect.top, true);
    a.bindParameter<float>("clipRectR", &mClipRect.right, true);
    a.bindParameter<float>("clipRectB", &mClipRect.bottom, true);
    // Points into mAnimation, so it has to be fetched again if the track is ever bound on another
    // animation. updateDerived writes through it, because mAnimFrameIndex is itself key-framed and
    // can change while playing.
    mFrameIndexInterpolate = &a.getInterpolateFlag("frameIndex");
}

void SpriteSceneNode::releaseSprite() {
    // Sprites come from the manager and go back to it, not to delete. The pointer is cleared
    // afterwards, so that a second call does nothing.
    if (mSprite)
        sprites()->destroySprite(mSprite);
    mSprite = nullptr;
}

uint32_t SpriteSceneNode::getSrcRectKeyCount() const { return mSpriteAnimation->getFrameCount(); }

void SpriteSceneNode::appendSrcRect(const TK::Rect& rect, int sourceIndex) {
    // Every key gets time 0, because the rectangles are chosen by index and not by time. The new
    // key is addressed as the last one, and its source index is pushed along with it to keep
    // mFrameList in step.
    mSpriteAnimation->addFrame(0.0f, -1);
    mSpriteAnimation->getParameterKey<TK::Rect>("srcRect", mSpriteAnimation->getFrameCount() - 1) = rect;
    mFrameList.push_back(sourceIndex);
}

// ---- sprites ---------------------------------------------------------------------------------

void SpriteSceneNode::setSprite(TK::Sprite* sprite) {
    // Setting the sprite already held must not release it first, which would leave the node with a
    // destroyed one.
    if (sprite == mSprite)
        return;
    releaseSprite();
    // From here on the node owns the sprite and destroys it through the manager. Null is accepted
    // and leaves the node without one.
    mSprite = sprite;
    if (mSprite)
        mSrcRect = mSprite->getFrameRect(0);
}

void SpriteSceneNode::loadSprite(const std::string& file, const std::string& spriteName) {
    // The old sprite is gone even when loading fails. The node then has none and draws nothing,
    // while the resource file and name keep their former values.
    releaseSprite();
    TK::Sprite* made = nullptr;
    // From data version 1 on, the XML description is tried first and the script only when the XML
    // has no node of that name. Older data goes straight to the script.
    if (getDataVersion() >= 1) {
        TK::XmlDataReader* reader = SpriteXmlCache::acquire(file, TK::currentLanguage());
        if (reader->openNode(spriteName.c_str()))
            made = sprites()->createSpriteFromXml(*reader);
        else
            made = sprites()->tryCreateSpriteFromScript(file, spriteName, "default");
        SpriteXmlCache::release(reader);
    } else {
        made = sprites()->tryCreateSpriteFromScript(file, spriteName, "default");
    }
    if (!made)
        return;
    mSprite = made;
    mResourceFile = file;
    mResourceName = spriteName;
    mSrcRect = mSprite->getFrameRect(0);
}

void SpriteSceneNode::loadImage(const std::string& file) {
    std::string package = "default";
    const std::string language = TK::currentLanguage();
    // The package of the current language wins when it has the file; otherwise the default package
    // is used.
    if (TK::FileSystem* files = TK::FileSystem::instancePointer())
        if (files->exists(file, language))
            package = language;
    // A failed loadSprite or a null setSprite can have left the node without a sprite.
    if (!mSprite)
        mSprite = sprites()->createSprite(nullptr);
    mSprite->setImage(file, package);
    mResourceFile = file;
    const V2 size = mSprite->getSize();
    mSrcRect.set(0, 0, size.x, size.y);
}

// Reads the frames from mResourceFile, so the sprite or image has to be loaded before. The chosen
// rectangles are added behind those already in the list.
void SpriteSceneNode::loadFrameAnimation(const std::string& spriteName, int first, int last, int step) {
    if (step < 1)
        step = 1;
    std::vector<TK::Rect> rects;
    // Opens the sprite, its "Animation" and its "Frames" level in turn, and on failure closes just
    // the levels it had opened, so the reader ends where it began. Callers judge the outcome by
    // whether rects was filled.
    auto collect = [&](auto& levels) {
        if (!levels.open(spriteName.c_str()))
            return false;
        if (!levels.open("Animation")) {
            levels.close();
            return false;
        }
        if (!levels.open("Frames")) {
            levels.close();
            levels.close();
            return false;
        }
        levels.eachEntry([&](const TK::Rect& r) { rects.push_back(r); });
        levels.close();
        levels.close();
        levels.close();
        return true;
    };
    bool found = false;
    if (getDataVersion() >= 1) {
        TK::XmlDataReader* reader = SpriteXmlCache::acquire(mResourceFile, TK::currentLanguage());
        if (reader->openNode(spriteName.c_str())) {
            // The node was opened only to see whether it exists; collect opens it again itself.
            // Once it exists, the script is not consulted, even if the XML node has no frames.
            reader->closeNode();
            XmlLevels levels{*reader};
            collect(levels);
            found = true;
        }
        SpriteXmlCache::release(reader);
    }
    if (!found) {
        TK::SpriteScript script(mResourceFile, "default");
        if (!script)
            return;
        LuaLevels levels{*script};
        collect(levels);
    }
    if (rects.empty())
        return;
    // A last of 0 means up to the final rectangle. With 7 rectangles, first 2, last 0 and step 2,
    // end is 6 and the rectangles 2, 4 and 6 are added. In a list that was empty, mFrameIndex 1
    // then shows rectangle 4 and getFrame(1) returns 4. A last beyond the end is cut off by the
    // loop.
    const int end = last != 0 ? last : int(rects.size()) - 1;
    if (first < 0 || first >= int(rects.size()))
        return;
    mSrcRect = rects[size_t(first)];
    for (int i = first; i <= end && i < int(rects.size()); i += step)
        appendSrcRect(rects[size_t(i)], i);
}

// Reads the script whatever the data version, and takes all frames without a range or step.
void SpriteSceneNode::loadLuaFrameAnimation(const std::string& spriteName) {
    TK::SpriteScript script(mResourceFile, "default");
    if (!script)
        return;
    LuaLevels levels{*script};
    std::vector<TK::Rect> rects;
    if (!levels.open(spriteName.c_str()))
        return;
    if (levels.open("Animation")) {
        if (levels.open("Frames")) {
            levels.eachEntry([&](const TK::Rect& r) { rects.push_back(r); });
            levels.close();
        }
        levels.close();
    }
    levels.close();
    if (rects.empty())
        return;
    mFrameList.clear();
    for (size_t i = 0; i < rects.size(); ++i)
        appendSrcRect(rects[i], int(i));
    mSrcRect = rects.front();
}

// Translates an index in the node's own list into the frame number of the description. An index
// outside the list gives -1, as does a key whose source is unknown.
int SpriteSceneNode::getFrame(int index) const {
    return index >= 0 && index < int(mFrameList.size()) ? mFrameList[size_t(index)] : -1;
}

// ---- frame work ------------------------------------------------------------------------------

void SpriteSceneNode::updateDerived(float dt) {
    ISceneNode::updateDerived(dt);
    if (!mSprite)
        return;
    // An index outside the list keeps the current source rectangle, so a plain image without
    // frames goes on showing the part set by its loader.
    if (mFrameIndex >= 0 && uint32_t(mFrameIndex) < getSrcRectKeyCount())
        mSrcRect = mSpriteAnimation->getParameterKey<TK::Rect>("srcRect", uint32_t(mFrameIndex));
    // The offset moves both edges, so the size stays the same: a source of 0, 0, 64, 32 with
    // offset 16, 0 becomes 16, 0, 80, 32.
    mFrameRect.set(mSrcRect.left + mTexPos.x, mSrcRect.top + mTexPos.y, mSrcRect.right + mTexPos.x,
                   mSrcRect.bottom + mTexPos.y);
    mSprite->setBlendMode(mBlendMode);
    *mFrameIndexInterpolate = mAnimFrameIndex ? 1 : 0;
}

void SpriteSceneNode::drawStencilMask() {
    if (mStencilMode != 1 || !mSprite)
        return;
    TK::RenderSystem* rs = TK::RenderSystem::getInstance();
    rs->beginStencilMask();
    // Renders with the frame rectangle and other settings that the mask's own draw last gave to
    // the sprite.
    mSprite->renderTransformed(getWorldMatrix());
    rs->endStencilMask();
    // Recorded only after the shape was drawn, so that further nodes under this mask can reuse the
    // stencil.
    currentStencilMask = this;
}

void SpriteSceneNode::beginMaskedDraw(ISceneNode& node) {
    SpriteSceneNode* mask = nullptr;
    // Takes the nearest mask among the ancestors; masks further up have no effect. The type test
    // comes first because it makes the cast valid. Without a mask the node is drawn unclipped.
    for (ISceneNode* n = node.getParent(); n; n = n->getParent()) {
        if (n->getType() == SCENE_NODE_SPRITE && static_cast<SpriteSceneNode*>(n)->mStencilMode == 1) {
            mask = static_cast<SpriteSceneNode*>(n);
            break;
        }
    }
    if (!mask)
        return;
    TK::RenderSystem* rs = TK::RenderSystem::getInstance();
    // Consecutive nodes under the same mask share one drawing of it. On a change the stencil is
    // cleared first, or the former mask's shape would still let pixels through.
    if (mask != currentStencilMask) {
        rs->clearStencil();
        mask->drawStencilMask();
    }
    rs->beginStencilClip();
}

void SpriteSceneNode::draw() {
    if (!mSprite || !mEnabled)
        return;
    // Alpha 0 and 1 are treated as invisible, which saves the whole draw.
    if (mDerivedColor.getAlpha() < 2)
        return;
    mSprite->setFrameRect(mFrameRect, 0, true);
    mSprite->setRotationCenter(0.0f, 0.0f);
    mSprite->setClipEnabled(mClipEnabled);
    if (mClipEnabled) {
        // The clip rectangle is given in the node's own space, but the sprite takes an upright
        // one. Rotation can swap the corners, so minimum and maximum restore their order: 0, 0,
        // 10, 20 turned by 180 degrees at position 100, 100 gives corners 100, 100 and 90, 80,
        // hence 90, 80, 100, 100.
        const V2 a = getWorldMatrix().transformPoint(V2(mClipRect.left, mClipRect.top));
        const V2 b = getWorldMatrix().transformPoint(V2(mClipRect.right, mClipRect.bottom));
        mSprite->setClipRect(TK::Rect(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)));
    }
    applyCameraTransform();
    mSprite->setColor(mDerivedColor);
    // Other values leave the sprite's mode as it is.
    if (mBlendMode >= 0 && mBlendMode <= 3)
        mSprite->setBlendMode(mBlendMode);
    TK::RenderSystem* rs = TK::RenderSystem::getInstance();
    // Comes before the normal map pass, because it may render the mask's shape, which must not
    // land in that pass.
    if (mStencilMode == 2)
        beginMaskedDraw(*this);
    if (mDistortion)
        rs->beginNormalMapPass();
    // A mask does not show itself. The settings made above still count, as drawStencilMask renders
    // this same sprite later.
    if (mStencilMode != 1)
        mSprite->renderTransformed(getWorldMatrix());
    if (mStencilMode == 2)
        rs->endStencilClip();
    if (mDistortion)
        rs->endNormalMapPass();
}

bool SpriteSceneNode::hitTest(int x, int y, bool useAlpha) {
    if (!mEnabled)
        return false;
    if (useAlpha && mDerivedColor.getAlpha() == 0)
        return false;
    // Scales below 0.0001, negative ones included, are never hit.
    if (!mSprite || mScaleX < 0.0001f || mScaleY < 0.0001f)
        return false;
    const TK::Matrix3& m = getWorldMatrix();
    const V2 o = m.getTranslation();
    const V2 size = mSprite->getSize();
    // a and b are the sprite's two edges in the world, and the point p from the node's origin is
    // solved as u * a + v * b. For a 100 by 50 sprite at 10, 20 and the point 60, 45, p is 50, 25
    // and both u and v come to 0.5, a hit. Values from 0 to 1 lie inside, borders included.
    const V2 a = m.getRow0() * size.x;
    const V2 b = m.getRow1() * size.y;
    const V2 p = V2(float(x), float(y)) - o;
    float d1 = a.y * b.x - a.x * b.y;
    float d2 = b.y * a.x - b.x * a.y;
    // Edges that are nearly parallel, or of no length, would lead to a division by zero.
    if (std::fabs(d1) < 1e-5f)
        d1 = 1e-5f;
    if (std::fabs(d2) < 1e-5f)
        d2 = 1e-5f;
    const float u = (p.y * b.x - b.y * p.x) / d1;
    const float v = (p.y * a.x - a.y * p.x) / d2;
    if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)
        return true;
    // Outside the sprite's own area the base class decides.
    return ISceneNode::hitTest(x, y, useAlpha);
}

ISceneNode::V2 SpriteSceneNode::getSize() const { return mSprite ? mSprite->getSize() : V2(0, 0); }

void SpriteSceneNode::setSize(const V2& size) {
    if (mSprite)
        mSprite->setSize(size);
}

// ---- key frames ------------------------------------------------------------------------------

void SpriteSceneNode::setKeyFrame(float x, float y, float z, float angle, float scaleX, float scaleY,
                                  const TK::Color& color, int blendMode, const V2& pivot, int frameIndex,
                                  const V2& texPos, const TK::Matrix3& shear, bool animFrameIndex, bool clipEnabled,
                                  const TK::Rect& clipRect, uint32_t frame) {
    SceneNodeAnimation& a = *mAnimation;
    // An existing key at the frame is kept and its values overwritten. The index is looked up
    // afterwards, since adding a frame can shift the keys.
    a.addFrame(frame, false);
    uint32_t i = 0;
    a.findFrame(frame, &i);
    a.getValue<float>("posX", i) = x;
    a.getValue<float>("posY", i) = y;
    a.getValue<float>("rotation", i) = angle;
    a.getValue<float>("scaleX", i) = scaleX;
    a.getValue<float>("scaleY", i) = scaleY;
    a.getValue<TK::Color>("color", i) = color;
    a.getValue<int>("blendMode", i) = blendMode;
    a.getValue<V2>("pivotPoint", i) = pivot;
    a.getValue<float>("posZ", i) = z;
    a.getValue<int>("frameIndex", i) = frameIndex;
    a.getValue<V2>("texPos", i) = texPos;
    a.getValue<bool>("animFrameIndex", i) = animFrameIndex;
    a.getValue<float>("shear00", i) = shear.m[0];
    a.getValue<float>("shear01", i) = shear.m[1];
    a.getValue<float>("shear10", i) = shear.m[3];
    a.getValue<float>("shear11", i) = shear.m[4];
    a.getValue<bool>("clipEnabled", i) = clipEnabled;
    a.getValue<float>("clipRectL", i) = clipRect.left;
    a.getValue<float>("clipRectR", i) = clipRect.right;
    a.getValue<float>("clipRectT", i) = clipRect.top;
    a.getValue<float>("clipRectB", i) = clipRect.bottom;
}

void SpriteSceneNode::storeKeyFrame(uint32_t frame) {
    // The tracks write into these fields, so the key receives what the node shows at the moment;
    // insertKeyFrame relies on this.
    setKeyFrame(mPosition.x, mPosition.y, mPosZ, mRotation, mScaleX, mScaleY, mColor, mBlendMode, mPivotPoint,
                mFrameIndex, mTexPos, mShear, mAnimFrameIndex, mClipEnabled, mClipRect, frame);
}

void SpriteSceneNode::writeFrameData(uint32_t frame, const IFrameData& data) {
    ISceneNode::writeFrameData(frame, data);
    SceneNodeAnimation& a = *mAnimation;
    uint32_t i = 0;
    a.findFrame(frame, &i);
    // The node's current values serve when the record has no sprite fields and the key is the
    // first one.
    int blend = mBlendMode, index = mFrameIndex;
    V2 tex = mTexPos;
    bool clip = mClipEnabled;
    TK::Rect rect = mClipRect;
    if (const auto* d = dynamic_cast<const SpriteFrameData*>(&data)) {
        blend = d->mBlendMode;
        index = d->mFrameIndex;
        tex = d->mTexPos;
        clip = d->mClipEnabled;
        rect = d->mClipRect;
    } else if (i > 0) {
        // A record without sprite fields carries on the key before: index 3 repeats the values of
        // index 2.
        blend = a.getValue<int>("blendMode", i - 1);
        index = a.getValue<int>("frameIndex", i - 1);
        tex = a.getValue<V2>("texPos", i - 1);
        clip = a.getValue<bool>("clipEnabled", i - 1);
        rect.set(a.getValue<float>("clipRectL", i - 1), a.getValue<float>("clipRectT", i - 1),
                 a.getValue<float>("clipRectR", i - 1), a.getValue<float>("clipRectB", i - 1));
    }
    a.getValue<int>("blendMode", i) = blend;
    a.getValue<int>("frameIndex", i) = index;
    a.getValue<V2>("texPos", i) = tex;
    a.getValue<bool>("clipEnabled", i) = clip;
    a.getValue<float>("clipRectL", i) = rect.left;
    a.getValue<float>("clipRectR", i) = rect.right;
    a.getValue<float>("clipRectT", i) = rect.top;
    a.getValue<float>("clipRectB", i) = rect.bottom;
}

void SpriteSceneNode::copyKeyFrame(uint32_t fromFrame, uint32_t toFrame) {
    if (hasKeyFrame(toFrame))
        return;
    uint32_t i = 0;
    if (!mAnimation->findFrame(fromFrame, &i))
        return;
    // The snapshot is taken before the target key is added, so shifting keys cannot disturb it.
    // Values are read untransformed, ready to be stored again as key values.
    const SpriteFrameData d(*this, fromFrame, false);
    setKeyFrame(d.mPosition.x, d.mPosition.y, d.mPosZ, d.mRotation, d.mScale.x, d.mScale.y, d.mColor, d.mBlendMode,
                d.mPivotPoint, d.mFrameIndex, d.mTexPos, d.mShear, d.mAnimFrameIndex, d.mClipEnabled, d.mClipRect,
                toFrame);
}

void SpriteSceneNode::insertKeyFrame(uint32_t frame) {
    if (hasKeyFrame(frame))
        return;
    // The values of every track evaluated at that frame.
    const float saved = mAnimation->getTime();
    // Moves the animation to the frame's time, for example frame 12 at 0.04 per frame to 0.48. The
    // update by 0 then evaluates the tracks into the node's fields without advancing, and
    // storeKeyFrame reads them there.
    mAnimation->setTime(float(frame) * mAnimation->getFrameTime());
    mAnimation->update(0.0f);
    storeKeyFrame(frame);
    // Going back needs an update as well, or the fields would keep the values of the inserted
    // frame.
    mAnimation->setTime(saved);
    mAnimation->update(0.0f);
}

// ---- snapshots and stream --------------------------------------------------------------------

IFrameData* SpriteSceneNode::createFrameData(uint32_t frame, bool toWorld) {
    return new SpriteFrameData(*this, frame, toWorld);
}

ISceneNodeData* SpriteSceneNode::createNodeData(bool toWorld) {
    auto* data = new SpriteSceneNodeData();
    storeNodeData(*data, toWorld);
    return data;
}

void SpriteSceneNode::storeNodeData(ISceneNodeData& data, bool toWorld) {
    ISceneNode::storeNodeData(data, toWorld);
    auto* d = dynamic_cast<SpriteSceneNodeData*>(&data);
    if (!d)
        return;
    d->mBlendMode = mBlendMode;
    d->mFrameIndex = mFrameIndex;
    d->mTexPos = mTexPos;
    d->mSrcRect = mSrcRect;
    d->mFrameRect = mFrameRect;
    d->mStencilMode = mStencilMode;
    d->mDistortion = mDistortion;
    d->mClipEnabled = mClipEnabled;
    d->mClipRect = mClipRect;
    // Emptied first, so that a record used before does not collect the rectangles twice.
    d->mKeys.clear();
    for (uint32_t k = 0; k < getSrcRectKeyCount(); ++k)
        d->mKeys.push_back(mSpriteAnimation->getParameterKey<TK::Rect>("srcRect", k));
}

void SpriteSceneNode::applyNodeData(const ISceneNodeData& data) {
    ISceneNode::applyNodeData(data);
    const auto* d = dynamic_cast<const SpriteSceneNodeData*>(&data);
    if (!d)
        return;
    mBlendMode = d->mBlendMode;
    mFrameIndex = d->mFrameIndex;
    mTexPos = d->mTexPos;
    mSrcRect = d->mSrcRect;
    mFrameRect = d->mFrameRect;
    mStencilMode = d->mStencilMode;
    mDistortion = d->mDistortion;
    mClipEnabled = d->mClipEnabled;
    mClipRect = d->mClipRect;
    // The record's rectangles replace the whole list. It brings no source indices, so each key is
    // numbered by its own position. The sprite object is left alone here.
    mSpriteAnimation->clearFrames();
    mFrameList.clear();
    for (size_t k = 0; k < d->mKeys.size(); ++k)
        appendSrcRect(d->mKeys[k], int(k));
}

void SpriteSceneNode::writeState(DataStream& s, bool relative) {
    ISceneNode::writeState(s, relative);
    DataStream::writeInt32(s, mBlendMode);
    DataStream::writeByte(s, mDistortion);
    const uint32_t keys = getSrcRectKeyCount();
    // The count precedes the rectangles, so that readState knows how many to take. The order of
    // all writes here is the format itself and must change in both methods together.
    DataStream::writeInt32(s, keys);
    for (uint32_t k = 0; k < keys; ++k)
        writeRect(s, mSpriteAnimation->getParameterKey<TK::Rect>("srcRect", k));
    DataStream::writeInt32(s, mFrameIndex);
    DataStream::writeInt64(s, mTexPos);
    writeRect(s, mSrcRect);
    writeRect(s, mFrameRect);
    DataStream::writeVector(s, mFrameList);
    DataStream::writeInt32(s, mStencilMode);
    DataStream::writeByte(s, mAnimFrameIndex);
    DataStream::writeByte(s, mClipEnabled);
    // Left, right, top, bottom: not the order of writeRect, which therefore cannot replace these
    // four lines.
    DataStream::writeInt32(s, mClipRect.left);
    DataStream::writeInt32(s, mClipRect.right);
    DataStream::writeInt32(s, mClipRect.top);
    DataStream::writeInt32(s, mClipRect.bottom);
}

void SpriteSceneNode::readState(DataStream& s) {
    ISceneNode::readState(s);
    DataStream::readInt32(s, mBlendMode);
    DataStream::readByte(s, mDistortion);
    uint32_t keys = 0;
    DataStream::readInt32(s, keys);
    // The count comes from the stream, so it is checked against the remaining data before the
    // loop. Each rectangle takes four values of 4 bytes: 1000 keys need 16000 bytes.
    s.requireAvailable(keys, 16);
    mSpriteAnimation->clearFrames();
    for (uint32_t k = 0; k < keys; ++k) {
        TK::Rect r;
        readRect(s, r);
        // Keys are added directly and not through appendSrcRect, because mFrameList is read from
        // the stream on its own below.
        mSpriteAnimation->addFrame(0.0f, -1);
        mSpriteAnimation->getParameterKey<TK::Rect>("srcRect", k) = r;
    }
    DataStream::readInt32(s, mFrameIndex);
    DataStream::readInt64(s, mTexPos);
    readRect(s, mSrcRect);
    readRect(s, mFrameRect);
    DataStream::readVector(s, mFrameList);
    DataStream::readInt32(s, mStencilMode);
    DataStream::readByte(s, mAnimFrameIndex);
    DataStream::readByte(s, mClipEnabled);
    DataStream::readInt32(s, mClipRect.left);
    DataStream::readInt32(s, mClipRect.right);
    DataStream::readInt32(s, mClipRect.top);
    DataStream::readInt32(s, mClipRect.bottom);
    // The sprite is not in the stream and is made again from the resource file and name. "default"
    // as the name stands for a plain image file, any other for a sprite in a script. The source
    // rectangle keeps the value just read.
    releaseSprite();
    if (mResourceName == "default") {
        mSprite = sprites()->createSprite(nullptr);
        mSprite->setImage(mResourceFile, "default");
    } else {
        mSprite = sprites()->tryCreateSpriteFromScript(mResourceFile, mResourceName, "default");
    }
}

}  // namespace AE
