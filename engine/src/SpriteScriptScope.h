#pragma once
// Sprite description scripts parsed once for a bulk load. While a scope is open on a thread, the
// sprite loaders of that thread (Sprite, FastSprite, SpriteAnimation) take each script from one
// parsed state instead of running it again for every sprite they read from it. Scopes nest: the
// outermost one of the thread owns the parsed scripts and drops them when it ends. Another
// thread's loads never see them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "LuaScript2.h"

namespace TK {

class SpriteScriptScope {
public:
    SpriteScriptScope();
    ~SpriteScriptScope();
    SpriteScriptScope(const SpriteScriptScope&) = delete;
    SpriteScriptScope& operator=(const SpriteScriptScope&) = delete;

    static bool isOpen();
    // The script of (name, package) at depth 0 with an empty stack, parsed on its first request in
    // the open scope; null when no scope is open or the script cannot be read or run (a failed
    // script is tried again on the next request, as an unscoped load would).
    static LuaScript2* find(const std::string& name, const std::string& package);

private:
    std::map<std::pair<std::string, std::string>, std::unique_ptr<LuaScript2>> mScripts;
};

// The script a sprite loader reads: the open scope's parsed copy, else a fresh one of its own;
// false when it cannot be read or run.
class SpriteScript {
public:
    SpriteScript(const std::string& name, const std::string& package);
    explicit operator bool() const { return mScript != nullptr; }
    LuaScript2* operator->() const { return mScript; }
    LuaScript2& operator*() const { return *mScript; }

private:
    std::optional<LuaScript2> mOwn;
    LuaScript2* mScript = nullptr;
};

}  // namespace TK
