#pragma once
// Owner of every sprite of one kind (TK::Sprite or TK::FastSprite). Creation (initialisation
// included) and destruction run under one recursive mutex, since loading jobs create sprites
// too. Sprites left at shut-down are deleted in creation order.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "FastSprite.h"
#include "Mutex.h"
#include "Singleton.h"
#include "Sprite.h"

namespace TK {

class LuaScript2;
class Texture;
class XmlDataReader;

template <class T>
class SpriteManager : public Singleton<SpriteManager<T>> {
public:
    static constexpr bool kMesh = std::is_same_v<T, Sprite>;

    SpriteManager() { mMutex.init(1); }
    ~SpriteManager() override {
        {
            ScopedLock lock(&mMutex);
            for (T*& sprite : mSprites) {
                delete sprite;
                sprite = nullptr;
            }
            mSprites.clear();
        }
        mMutex.destroy();
    }

    T* createSpriteFromScript(const std::string& script, const std::string& table, const std::string& package) {
        return create([&](T& sprite) { sprite.loadFromScript(script, package, table); });
    }

    // Null (and nothing kept) when the script or the table is missing.
    T* tryCreateSpriteFromScript(const std::string& script, const std::string& table, const std::string& package)
        requires kMesh
    {
        ScopedLock lock(&mMutex);
        T* sprite = new T();
        if (sprite->tryLoadFromScript(script, package, table)) {
            delete sprite;
            return nullptr;
        }
        mSprites.push_back(sprite);
        return sprite;
    }

    T* createSpriteFromTable(LuaScript2& script)
        requires kMesh
    {
        return create([&](T& sprite) { sprite.loadFromTable(script); });
    }

    T* createSpriteFromXml(XmlDataReader& reader)
        requires kMesh
    {
        return create([&](T& sprite) { sprite.loadFromXml(reader); });
    }

    T* createSpriteCopy(const T& source)
        requires kMesh
    {
        ScopedLock lock(&mMutex);
        T* sprite = new T(source);
        mSprites.push_back(sprite);
        return sprite;
    }

    T* createSpriteFromImage(const std::string& image, const std::string& package) {
        return create([&](T& sprite) { sprite.setImage(image, package); });
    }

    T* createSprite(Texture* texture)
        requires kMesh
    {
        return create([&](T& sprite) { sprite.setTexture(texture); });
    }

    // Deletes a sprite this manager holds; any other pointer (null included) changes nothing.
    void destroySprite(T* sprite) {
        ScopedLock lock(&mMutex);
        if (mSprites.empty())
            return;
        auto it = std::find(mSprites.begin(), mSprites.end(), sprite);
        if (it == mSprites.end())
            return;
        delete *it;
        mSprites.erase(it);
    }

    size_t getSpriteCount() {
        ScopedLock lock(&mMutex);
        return mSprites.size();
    }
    bool owns(const T* sprite) {
        ScopedLock lock(&mMutex);
        return std::find(mSprites.begin(), mSprites.end(), sprite) != mSprites.end();
    }

private:
    // Makes a sprite, lets init fill it and keeps it, all under the lock.
    template <class Init>
    T* create(Init init) {
        ScopedLock lock(&mMutex);
        T* sprite = new T();
        init(*sprite);
        mSprites.push_back(sprite);
        return sprite;
    }

    std::vector<T*> mSprites;
    Mutex mMutex;
};

}  // namespace TK

namespace TK {

// Sprites of the engine's own drawing (the render device's frame and fade sprites). They are made
// and given back through SpriteManager<Sprite> when it exists; without the engine's managers
// (tools, device tests) the caller's side owns them directly. A sprite the manager already
// deleted at its shut-down is not touched again. The pointer is cleared.
Sprite* createDeviceSprite(Texture* texture);
void destroyDeviceSprite(Sprite*& sprite);

}  // namespace TK
