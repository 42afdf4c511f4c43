#include "TextureManager.h"

#include "Texture.h"

namespace TK {

TextureManager::TextureManager() = default;
TextureManager::~TextureManager() = default;

void TextureManager::release(Texture* texture) {
    if (texture)
        texture->releaseRef();
}

void TextureManager::update() {}

}  // namespace TK
