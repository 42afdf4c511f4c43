#pragma once
// One drawable unit: vertices in the engine format plus what to draw them with.
#include <cstdint>
#include <vector>

#include "VertexBuffer.h"

namespace TK {

class Texture;

class RenderData {
public:
    enum PrimitiveType : int32_t { PT_QUADS = 0, PT_LINES = 1 };
    // BM_OPAQUE: no blending, the source replaces the destination (drawables that are opaque
    // throughout, where blending would give the same pixels at more cost).
    enum BlendMode : int32_t { BM_ALPHA = 0, BM_COLOR = 1, BM_ADD = 2, BM_UNCHANGED = 3, BM_OPAQUE = 4 };
    enum AddressMode : int32_t { AM_WRAP = 0, AM_MIRROR = 1, AM_CLAMP = 2 };

    RenderData() = default;
    // Copies the vertices, shares the textures (one more reference on each non-null one).
    RenderData(const RenderData& other);
    RenderData& operator=(const RenderData&) = delete;
    virtual ~RenderData();

    // A non-null texture is appended and referenced once more; null is ignored.
    void addTexture(Texture* texture);
    void addTextures(const RenderData& other);
    // Gives every texture back to the texture manager and empties the list.
    void releaseTextures();
    // releaseTextures, then the vertex buffer is deleted.
    void release();

    VertexBuffer* getVertexBuffer() const { return mVertices; }
    // Takes ownership; a previous buffer is deleted.
    void setVertexBuffer(VertexBuffer* vertices);
    // A new buffer of count vertices in the configuration's format (the previous one is deleted).
    VertexBuffer* createVertexBuffer(uint32_t count);

    std::vector<Texture*>& getTextures() { return mTextures; }
    const std::vector<Texture*>& getTextures() const { return mTextures; }
    Texture* getFirstTexture() const { return mTextures.empty() ? nullptr : mTextures.front(); }

    int32_t getPrimitiveType() const { return mPrimitiveType; }
    void setPrimitiveType(int32_t type) { mPrimitiveType = type; }
    int32_t getBlendMode() const { return mBlendMode; }
    void setBlendMode(int32_t mode) { mBlendMode = mode; }
    int32_t getReserved() const { return mReserved; }
    void setReserved(int32_t value) { mReserved = value; }
    int32_t getAddressMode() const { return mAddressMode; }
    void setAddressMode(int32_t mode) { mAddressMode = mode; }
    int32_t getPairedTextures() const { return mPairedTextures; }
    void setPairedTextures(int32_t value) { mPairedTextures = value; }

private:
    VertexBuffer* mVertices = nullptr;
    std::vector<Texture*> mTextures;
    int32_t mPrimitiveType = PT_QUADS;
    int32_t mBlendMode = BM_ALPHA;
    int32_t mReserved = 1;
    int32_t mAddressMode = AM_WRAP;
    int32_t mPairedTextures = 0;

    friend class RenderSystemBase;
};

}  // namespace TK
