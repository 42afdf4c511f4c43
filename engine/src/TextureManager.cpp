#include "TextureManager.h"

namespace TK {

TextureManager::TextureManager() = default;
TextureManager::~TextureManager() = default;

}  // namespace TK
