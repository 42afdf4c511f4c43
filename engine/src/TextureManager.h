#pragma once
#include "Singleton.h"

namespace TK {

class Texture;

class TextureManager : public Singleton<TextureManager> {
public:
    TextureManager();
    ~TextureManager() override;

    // Gives one reference back (stand-in: lowers the count).
    void release(Texture* texture);
    // The per-frame pass run by the render device at the frame end (stand-in: nothing to do).
    void update();
};

}  // namespace TK
