#include "Drawable.h"

extern "C" {
#include <lua.h>
}

#include <memory>

#include "ChipManager.h"
#include "Drawables.h"
#include "GameFieldRenderer.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "ParticleSystem.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteManager.h"
#include "animationeditor/SceneXmlLoader.h"

void DrawablesGroup::draw(GameFieldRenderer* renderer, Chip* /*chip*/, float x, float y) {
    if (!renderer)
        return;
    for (Drawable* drawable : mObjects)
        renderer->queueDrawable(drawable, x, y);
}

void DrawablesGroup::setVisible(bool visible) {
    for (Drawable* drawable : mObjects)
        drawable->setVisible(visible);
}

void DrawablesGroup::setAlpha(float alpha) {
    for (Drawable* drawable : mObjects)
        drawable->setAlpha(alpha);
}

void DrawablesGroup::setRestartOnShow(bool restart) {
    for (Drawable* drawable : mObjects)
        drawable->setRestartOnShow(restart);
}

void DrawablesGroup::update(float dt) {
    for (Drawable* drawable : mObjects)
        drawable->update(dt);
}

void loadDrawableList(DrawablesGroup& group, TK::LuaScript2& lua, const std::string& suffix) {
    for (auto it = lua.begin(); it != lua.end(); ++it)
        if (Drawable* drawable = readDrawableEntry(lua, suffix))
            group.add(drawable);
}

namespace {

// Element index of the table on the top of the stack when it is a string; else empty.
std::string elementString(lua_State* L, int index) {
    lua_rawgeti(L, -1, index);
    std::string out;
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t size = 0;
        const char* text = lua_tolstring(L, -1, &size);
        out.assign(text, size);
    }
    lua_pop(L, 1);
    return out;
}

// Element index as a number truncated toward zero; 0 when it is not a number or out of range.
int elementInt(lua_State* L, int index) {
    lua_rawgeti(L, -1, index);
    int out = 0;
    if (lua_type(L, -1) == LUA_TNUMBER) {
        const lua_Number value = lua_tonumber(L, -1);
        if (value > -2147483648.0 && value < 2147483648.0)
            out = static_cast<int>(value);
    }
    lua_pop(L, 1);
    return out;
}

// The open description table name + suffix of the key as a sprite; null (with an error) when the
// description or the table is missing. animation, when given, is bound to the sprite and read from
// the same table.
TK::Sprite* spriteFromDescription(const std::string& key, const std::string& table, TK::SpriteAnimation* animation) {
    ChipManager* chips = ChipManager::instancePointer();
    TK::SpriteManager<TK::Sprite>* sprites = TK::SpriteManager<TK::Sprite>::instancePointer();
    TK::LuaScript2* script = chips ? chips->getDescriptionScript(key) : nullptr;
    if (!script || !sprites) {
        TK::logf("ERROR: Drawable: no sprite description '%s'; the drawable is left out", key.c_str());
        return nullptr;
    }
    if (!script->openTable(table.c_str())) {
        TK::logf("ERROR: Drawable: no table '%s' in '%s'; the drawable is left out", table.c_str(), key.c_str());
        return nullptr;
    }
    TK::Sprite* sprite = sprites->createSpriteFromTable(*script);
    if (animation && sprite) {
        sprite->bindAnimation(*animation);
        animation->load(*script);
    }
    script->closeTable();
    return sprite;
}

}  // namespace

Drawable* readDrawableEntry(TK::LuaScript2& lua, const std::string& suffix) {
    lua_State* L = lua.getLuaState();
    if (lua_type(L, -1) != LUA_TTABLE)
        return nullptr;
    const std::string type = elementString(L, 1);
    const std::string key = elementString(L, 2);
    const std::string name = elementString(L, 3);
    const int layer = elementInt(L, 4);
    const bool noSuffix = elementInt(L, 5) != 0;
    return createDrawable(type, key, name, noSuffix ? std::string() : suffix, layer);
}

Drawable* createDrawable(const std::string& type, const std::string& key, const std::string& name,
                         const std::string& suffix, int layer) {
    // Without the sprite manager (and, for effects, the particle system) nothing can be shown:
    // programs and tests of the board's rules alone read the prototypes without looks.
    if (!TK::SpriteManager<TK::Sprite>::instancePointer())
        return nullptr;
    if (type == "ParticleFX" && !TK::ParticleSystem::instancePointer())
        return nullptr;
    if (type == "Sprite") {
        TK::Sprite* sprite = spriteFromDescription(key, name + suffix, nullptr);
        return sprite ? new SpriteDrawable(sprite, layer) : nullptr;
    }
    if (type == "AnimSprite") {
        auto animation = std::make_unique<TK::SpriteAnimation>();
        TK::Sprite* sprite = spriteFromDescription(key, name + suffix, animation.get());
        return sprite ? new AnimSpriteDrawable(sprite, std::move(animation), layer) : nullptr;
    }
    if (type == "ParticleFX") {
        auto drawable = std::make_unique<ParticleFXDrawable>(key, layer);
        if (!drawable->hasEffect()) {
            TK::logf("ERROR: Fail to load particle from %s", key.c_str());
            return nullptr;
        }
        return drawable.release();
    }
    if (type == "Scene") {
        AE::ISceneNode* root = AE::loadScene(key);
        if (!root) {
            TK::logf("ERROR: Fail to load %s scene file", key.c_str());
            return nullptr;
        }
        return new SceneDrawable(root, name, suffix, layer);
    }
    return nullptr;
}
