#pragma once
// The light sprite of the user interface: one textured quad, no mesh, no per-vertex colours and
// no animation binding. Its setters only store values; the corners are placed at every draw,
// rotation applies only beyond 1 degree, the texture coordinates live in the quad and are
// recomputed when frame 0 changes, and mirroring and the clip shift apply only while clipping.
// Created, owned and destroyed by SpriteManager<FastSprite>.
#include <cstdint>
#include <string>
#include <vector>

#include "Color.h"
#include "Matrix3.h"
#include "Rect.h"
#include "Vector2.h"

namespace TK {

class LuaScript2;
class RenderData;
class Texture;

class FastSprite {
public:
    FastSprite();
    FastSprite(const FastSprite&) = delete;
    FastSprite& operator=(const FastSprite&) = delete;
    virtual ~FastSprite();

    void loadFromScript(const std::string& script, const std::string& package, const std::string& table);
    void loadFromTable(LuaScript2& script);
    void setTexture(Texture* texture);
    void setImage(const std::string& image, const std::string& package);

    FastSprite& setPosition(const Vector2<float>& position) { mPosition = position; return *this; }
    FastSprite& setPosition(float x, float y) { return setPosition(Vector2<float>(x, y)); }
    FastSprite& setSize(const Vector2<float>& size) { mSize = size; return *this; }
    FastSprite& setSize(float w, float h) { return setSize(Vector2<float>(w, h)); }
    FastSprite& setScale(const Vector2<float>& scale) { mScale = scale; return *this; }
    FastSprite& setAngle(float degrees) { mAngle = degrees; return *this; }
    FastSprite& setRotationCenter(const Vector2<float>& center) { mRotationCenter = center; return *this; }
    FastSprite& setClipRect(const Rect& rect) { mClipRect = rect; return *this; }
    FastSprite& setClipEnabled(bool enabled);
    FastSprite& setMirror(bool horizontal, bool vertical);
    FastSprite& setBlendMode(int mode);
    // An index at or past the end appends a frame; then the texture coordinates are recomputed.
    void setFrameRect(const Rect& rect, int index);
    Rect getFrameRect(int index) const;
    unsigned getFrameCount() const { return static_cast<unsigned>(mFrameRects.size()); }
    void setColor(const Color& color);
    // The colour of vertex 0.
    Color& getColor();
    Texture* getTexture(int index) const;

    const Vector2<float>& getPosition() const { return mPosition; }
    const Vector2<float>& getSize() const { return mSize; }
    const Vector2<float>& getScale() const { return mScale; }
    const Vector2<float>& getRotationCenter() const { return mRotationCenter; }
    float getAngle() const { return mAngle; }
    const Rect& getClipRect() const { return mClipRect; }
    bool isClipEnabled() const { return mClipEnabled != 0; }
    bool isMirrorH() const { return mMirrorH != 0; }
    bool isMirrorV() const { return mMirrorV != 0; }
    int getBlendMode() const;
    const Vector2<float>& getTexelScale() const { return mTexelScale; }
    RenderData* getQuad() const { return mQuad; }

    void render();
    void renderTransformed(const Matrix3& m);

private:
    friend struct SpriteLoader;

    void createQuad();
    void updateTexelScale();
    // Writes frame 0's texture coordinates into the quad.
    void updateUVs();
    // Clamps the placed corners into the clip rectangle, shifting and mirroring the texture
    // coordinates; `shift` gives the texels moved per screen pixel on each axis.
    void applyClip(const Vector2<float>& shift);
    void draw();

    float mAngle = 0.0f;
    std::vector<Rect> mFrameRects;
    Vector2<float> mPosition;
    Vector2<float> mRotationCenter;
    Vector2<float> mScale{1.0f, 1.0f};
    Vector2<float> mSize;
    Rect mClipRect;
    uint8_t mClipEnabled = 0;
    uint8_t mMirrorH = 0;
    uint8_t mMirrorV = 0;
    Vector2<float> mTexelScale;
    RenderData* mQuad = nullptr;
    float* mCornerPositions[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace TK
