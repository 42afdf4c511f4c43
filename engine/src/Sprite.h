#pragma once
// The general textured sprite: a sizeX x sizeY grid of cells over frame 0 of a texture, placed
// by position, scale and a rotation about a centre, optionally mirrored, coloured per vertex and
// clipped to a screen rectangle; or sliced in nine, so that a stretched panel keeps its border's
// proportions. Created, owned and destroyed by SpriteManager<Sprite>.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Color.h"
#include "Matrix3.h"
#include "Rect.h"
#include "Vector2.h"

namespace TK {

class LuaScript2;
class RenderData;
class SpriteAnimation;
class Texture;
class XmlDataReader;

class Sprite {
public:
    // Largest number of cells per axis a mesh may have.
    static constexpr unsigned MAX_MESH_SIZE = 256;

    // Empty: no render data, no arrays; scale (1, 1); dirty.
    Sprite();
    // Shares the source's textures (with references of its own); copies every array.
    Sprite(const Sprite& other);
    Sprite& operator=(const Sprite&) = delete;
    virtual ~Sprite();

    // Initialisers.
    // A 1 x 1 mesh showing the whole texture; null gives a 32 x 32 frame without a texture.
    void setTexture(Texture* texture);
    // The texture of that image in that package; fatal "Failed to load texture" when there is none.
    void setImage(const std::string& image, const std::string& package);
    // Description loaders (a sprite fresh from the default constructor).
    void loadFromTable(LuaScript2& script);
    void loadFromXml(XmlDataReader& reader);
    void loadFromScript(const std::string& script, const std::string& package, const std::string& table);
    // As loadFromScript, but a missing script or table logs and returns true (failure).
    bool tryLoadFromScript(const std::string& script, const std::string& package, const std::string& table);

    // Transform and appearance.
    Sprite& setPosition(float x, float y) { return setPosition(Vector2<float>(x, y)); }
    Sprite& setPosition(const Vector2<float>& position);
    Sprite& setScale(float x, float y) { return setScale(Vector2<float>(x, y)); }
    Sprite& setScale(const Vector2<float>& scale);
    Sprite& setAngle(float degrees);
    Sprite& setSize(const Vector2<float>& size);
    Sprite& setSize(float width, float height) { return setSize(Vector2<float>(width, height)); }
    Sprite& setRotationCenter(float x, float y) { return setRotationCenter(Vector2<float>(x, y)); }
    Sprite& setRotationCenter(const Vector2<float>& center);
    Sprite& setClipRect(const Rect& rect);
    Sprite& setClipEnabled(bool enabled);
    Sprite& setMirror(bool horizontal, bool vertical);
    Sprite& setBlendMode(int mode);
    Sprite& setColor(const Color& color);
    // Fatal "Bad coordinates specified" outside the grid.
    Sprite& setVertexColor(const Color& color, unsigned x, unsigned y);
    // One colour per vertex, in index order ((sizeX + 1) x (sizeY + 1) entries).
    Sprite& setVertexColors(const Color* colors);

    const Vector2<float>& getSize() const { return mSize; }
    const Vector2<float>& getPosition() const { return mPosition; }
    const Vector2<float>& getScale() const { return mScale; }
    const Vector2<float>& getRotationCenter() const { return mRotationCenter; }
    float getAngle() const { return mAngle; }
    const Rect& getClipRect() const { return mClipRect; }
    bool isClipEnabled() const { return mClipEnabled != 0; }
    bool isMirrorH() const { return mMirrorH != 0; }
    bool isMirrorV() const { return mMirrorV != 0; }
    int getBlendMode() const;
    // Texture `index` of the quad, or null when the index is not below the texture count.
    Texture* getTexture(int index) const;
    unsigned getTextureCount() const;
    Color getVertexColor(unsigned x, unsigned y) const;

    // Frames and mesh.
    // An index at or past the end appends a frame (whatever the index given).
    void setFrameRect(const Rect& rect, int index, bool updateUVs);
    // The rectangle in fractions of texture `index` of the quad; then the texel grid is rebuilt.
    void setFrameRectRelative(const Rect& rect, int index);
    Rect getFrameRect(int index) const;
    unsigned getFrameCount() const { return static_cast<unsigned>(mFrameRects.size()); }
    void updateMeshPositions();
    void updateMeshUVs();
    Sprite& setMeshPosition(const Vector2<float>& position, unsigned x, unsigned y);
    const Vector2<float>& getMeshPosition(unsigned x, unsigned y) const;
    Sprite& setVertexUV(const Vector2<float>& uv, unsigned x, unsigned y);
    Vector2<float>& getVertexUV(unsigned x, unsigned y);
    unsigned getSizeX() const { return mSizeX; }
    unsigned getSizeY() const { return mSizeY; }
    bool hasCustomMesh() const { return mCustomMesh != 0; }

    // Slicing in nine: insets of frame 0 in texels from its left, top, right and bottom edges. The
    // border they cut off keeps its proportions however the sprite is stretched as drawn: the
    // corners are drawn at the smaller of the two axes' drawn scales, the edges stretch along
    // their length only and the middle takes the rest. Two opposite insets wider than the frame
    // shrink together to fit it. The border is placed for frame 0 as it is when its texture
    // coordinates are made (setFrameRect with them, an animation's frame): a new frame of another
    // size draws its border as wide as its own texels give. A sliced sprite is a 3 x 3 grid;
    // all-zero insets draw it whole (1 x 1) again. Fatal for a sprite with a mesh of its own or a
    // negative inset.
    void setSlice(const Rect& insets);
    const Rect& getSlice() const { return mSlice; }
    bool isSliced() const { return mSliced != 0; }
    // Marks the screen positions for recomputation (called by animations after a write).
    void invalidate() { mDirty = 1; }
    bool isDirty() const { return mDirty != 0; }
    const Vector2<float>& getTexelScale() const { return mTexelScale; }

    // Drawing. The quad's address mode applies to each cell, but for a wrapping quad a cell whose
    // texture coordinates stay inside the texture and reach its edge is drawn clamped: the texels
    // beyond a picture's edge are then the edge itself, not the far side of the texture.
    void render();
    void renderTransformed(const Matrix3& m);

    // Binds position, angle, scale, rotation centre, colours, frame 0 and, for a custom mesh,
    // every vertex's position, colour and texel coordinate.
    void bindAnimation(SpriteAnimation& animation);

    // The drawn quad and the mesh storage (for the render device and tests).
    RenderData* getQuad() const { return mQuad; }
    RenderData* getMesh() const { return mMesh; }
    // Screen position of a mesh vertex after the last recomputation.
    Vector2<float> getScreenPosition(unsigned x, unsigned y) const;

    // Recomputes the screen positions now when dirty (render does it before drawing).
    void updateScreenPositions();

private:
    friend struct SpriteLoader;

    unsigned vertexIndex(unsigned x, unsigned y) const { return y * (mSizeX + 1) + x; }
    unsigned vertexCount() const { return (mSizeX + 1) * (mSizeY + 1); }
    void checkCoordinates(unsigned x, unsigned y) const;
    // A new quad of 4 vertices (z = 0); the old one is deleted.
    void createQuad();
    // A new mesh of (sizeX + 1) x (sizeY + 1) vertices (z = 0) and its pointer arrays.
    void createMesh();
    // The whole-texture texel grid.
    void fillWholeTextureUVs();
    // Copies the quad's integer fields and textures into the mesh.
    void shareQuadIntoMesh();
    void updateTexelScale();
    // Hands one quad per cell to the render system.
    void submit();
    void markIfMoved(const Vector2<float>& from, const Vector2<float>& to);
    // A sliced sprite's grid positions for that drawn scale (local units to drawn units per axis).
    void placeSlices(const Vector2<float>& drawnScale);

    RenderData* mQuad = nullptr;
    RenderData* mMesh = nullptr;
    float mAngle = 0.0f;
    // A deque keeps references to frames valid while frames are appended (animation targets).
    std::deque<Rect> mFrameRects;
    Vector2<float> mPosition;
    Vector2<float> mRotationCenter;
    Vector2<float> mScale{1.0f, 1.0f};
    Vector2<float> mSize;
    Rect mClipRect;
    uint8_t mClipEnabled = 0;
    uint8_t mMirrorH = 0;
    uint8_t mMirrorV = 0;
    std::vector<Vector2<float>> mMeshPositions;
    unsigned mSizeX = 0;
    unsigned mSizeY = 0;
    std::vector<float*> mVertexPositions;
    std::vector<Color*> mVertexColors;
    uint8_t mDirty = 1;
    uint8_t mCustomMesh = 0;
    std::vector<Vector2<float>> mMeshUVs;
    Vector2<float> mTexelScale;
    Rect mSlice;
    uint8_t mSliced = 0;
    // The drawn scale the sliced grid was last placed for.
    Vector2<float> mSliceScale{1.0f, 1.0f};
};

}  // namespace TK
