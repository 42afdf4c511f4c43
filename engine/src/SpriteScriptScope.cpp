/*
 * Keeps a thread-local pointer to the outermost scope, whose map holds the parsed scripts. A
 * SpriteScript asks that scope when one is open and otherwise loads a LuaScript2 of its own. The
 * pointer is per thread, so the map needs no lock.
 */
#include "SpriteScriptScope.h"

extern "C" {
#include <lua.h>
}

#include "LuaScript2.h"

namespace TK {

namespace {
thread_local SpriteScriptScope* tOutermost = nullptr;
bool isOpenScope() { return tOutermost != nullptr; }
}  // namespace

SpriteScriptScope::SpriteScriptScope() {
    if (!tOutermost)
        tOutermost = this;
}

SpriteScriptScope::~SpriteScriptScope() {
    // An inner scope was never stored in tOutermost, so its end leaves the shared scripts alone.
    if (tOutermost == this)
        tOutermost = nullptr;
}

bool SpriteScriptScope::isOpen() { return isOpenScope(); }

LuaScript2* SpriteScriptScope::find(const std::string& name, const std::string& package) {
    if (!tOutermost)
        return nullptr;
    auto& scripts = tOutermost->mScripts;
    const auto key = std::make_pair(name, package);
    auto it = scripts.find(key);
    if (it == scripts.end()) {
        auto script = std::make_unique<LuaScript2>();
        if (!script->load(name, package))
            return nullptr;
        it = scripts.emplace(key, std::move(script)).first;
    }
    LuaScript2* script = it->second.get();
    // A reader that stopped half way leaves its tables open: close them, so every user starts at
    // the globals.
    while (script->getDepth() > 0)
        script->closeTable();
    // Successive readers share this state, so values one left on the Lua stack must not reach the
    // next.
    lua_settop(script->getLuaState(), 0);
    return script;
}

SpriteScript::SpriteScript(const std::string& name, const std::string& package) {
    // When find fails, mScript stays null; there is no second try through mOwn.
    if (isOpenScope()) {
        mScript = SpriteScriptScope::find(name, package);
        return;
    }
    mOwn.emplace();
    if (mOwn->load(name, package))
        mScript = &*mOwn;
}

}  // namespace TK
