#pragma once
#include "Singleton.h"

namespace TK {

// Owner of every sprite of one kind (TK::Sprite or TK::FastSprite).
template <class T>
class SpriteManager : public Singleton<SpriteManager<T>> {
public:
    SpriteManager() = default;
    ~SpriteManager() override = default;
};

}  // namespace TK
