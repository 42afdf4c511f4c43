#pragma once
#include <map>
#include <string>

#include "Singleton.h"

namespace TK {

class ILexBinder;

// Registry of the named commands that UI descriptions bind to widget events. It owns its
// binders. It has no lock: commands are registered and looked up on one thread at a time.
class LexBindedFunctionManager : public Singleton<LexBindedFunctionManager> {
public:
    LexBindedFunctionManager();
    ~LexBindedFunctionManager() override;

    // Takes ownership. A name already registered keeps its binder and the offered one is deleted.
    void registerBinder(const std::string& name, ILexBinder* binder);
    // Deletes the binder of the name; nothing when none is registered.
    void unregisterBinder(const std::string& name);
    // Deletes the binder of the name only when it calls that object: an owner going away takes its
    // commands with it and leaves those a later owner registered.
    void unregisterBinderOf(const std::string& name, const void* target);
    // The registered binder (still owned by the registry) or null.
    ILexBinder* findBinder(const std::string& name) const;

    size_t getCount() const { return mBinders.size(); }

private:
    std::map<std::string, ILexBinder*> mBinders;
};

}  // namespace TK
