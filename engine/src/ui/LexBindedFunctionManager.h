#pragma once
#include <map>
#include <string>

#include "Singleton.h"

namespace TK {

class ILexBinder;

// Registry of the named commands callable from Lua and from UI events.
class LexBindedFunctionManager : public Singleton<LexBindedFunctionManager> {
public:
    LexBindedFunctionManager();
    ~LexBindedFunctionManager() override;

    size_t getCount() const { return mBinders.size(); }

private:
    std::map<std::string, ILexBinder*> mBinders;
};

}  // namespace TK
