#pragma once
#include "Singleton.h"

namespace TK {

class TextureManager : public Singleton<TextureManager> {
public:
    TextureManager();
    ~TextureManager() override;
};

}  // namespace TK
