/*
 * Creates and destroys sprites through the sprite manager when there is one, and with plain new
 * and delete otherwise. Directly made sprites are recorded in a set guarded by a mutex, which
 * tells destroyDeviceSprite how to release them.
 */
#include "SpriteManager.h"

#include <set>

namespace TK {

namespace {

// Device sprites made while no sprite manager existed.
Mutex& directMutex() {
    static Mutex mutex;
    // The static initialiser runs init exactly once, on the first call.
    static bool ready = (mutex.init(1), true);
    (void)ready;
    return mutex;
}
std::set<Sprite*>& directSprites() {
    static std::set<Sprite*> sprites;
    return sprites;
}

}  // namespace

Sprite* createDeviceSprite(Texture* texture) {
    if (SpriteManager<Sprite>* manager = SpriteManager<Sprite>::instancePointer())
        return manager->createSprite(texture);
    Sprite* sprite = new Sprite();
    sprite->setTexture(texture);
    ScopedLock lock(&directMutex());
    directSprites().insert(sprite);
    return sprite;
}

void destroyDeviceSprite(Sprite*& sprite) {
    if (!sprite)
        return;
    bool direct = false;
    {
        ScopedLock lock(&directMutex());
        // The record decides, not the presence of a manager: a sprite made before the manager
        // existed is still deleted directly.
        direct = directSprites().erase(sprite) > 0;
    }
    if (direct)
        delete sprite;
    else if (SpriteManager<Sprite>* manager = SpriteManager<Sprite>::instancePointer())
        manager->destroySprite(sprite);
    sprite = nullptr;
}

}  // namespace TK
