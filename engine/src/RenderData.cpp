/*
 * Keeps the vertices and textures of something to draw, together with its drawing modes. The
 * vertex buffer is owned outright and deep-copied, while textures are shared, with one reference
 * held per list entry.
 */
#include "RenderData.h"

#include "Texture.h"
#include "TextureManager.h"
#include "VertexFormat.h"

namespace TK {

RenderData::RenderData(const RenderData& other)
    : mVertices(other.mVertices ? new VertexBuffer(*other.mVertices) : nullptr),
      mTextures(other.mTextures),
      mPrimitiveType(other.mPrimitiveType),
      mBlendMode(other.mBlendMode),
      mReserved(other.mReserved),
      mAddressMode(other.mAddressMode),
      mPairedTextures(other.mPairedTextures) {
    // The copied list holds the same pointers, and each copy gives back its own references when
    // destroyed.
    for (Texture* texture : mTextures)
        if (texture)
            texture->addRef();
}

RenderData::~RenderData() {
    releaseTextures();
    delete mVertices;
}

void RenderData::addTexture(Texture* texture) {
    if (!texture)
        return;
    mTextures.push_back(texture);
    texture->addRef();
}

void RenderData::addTextures(const RenderData& other) {
    // Copy first: other may be this object.
    std::vector<Texture*> textures = other.mTextures;
    for (Texture* texture : textures)
        addTexture(texture);
}

void RenderData::releaseTextures() {
    if (mTextures.empty())
        return;
    // The manager may not exist; the reference is then dropped on the texture directly.
    TextureManager* manager = TextureManager::instancePointer();
    for (Texture* texture : mTextures) {
        if (!texture)
            continue;
        if (manager)
            manager->release(texture);
        else
            texture->releaseRef();
    }
    mTextures.clear();
}

void RenderData::release() {
    releaseTextures();
    delete mVertices;
    // Cleared so that the destructor does not delete the buffer a second time.
    mVertices = nullptr;
}

// Takes ownership. Passing the buffer already held changes nothing, as deleting it would leave a
// dangling pointer.
void RenderData::setVertexBuffer(VertexBuffer* vertices) {
    if (vertices == mVertices)
        return;
    delete mVertices;
    mVertices = vertices;
}

// The returned buffer still belongs to this object, so the caller must not delete it.
VertexBuffer* RenderData::createVertexBuffer(uint32_t count) {
    VertexBuffer* vertices = new VertexBuffer();
    vertices->create(count, VertexFormat::currentMask());
    setVertexBuffer(vertices);
    return vertices;
}

}  // namespace TK
