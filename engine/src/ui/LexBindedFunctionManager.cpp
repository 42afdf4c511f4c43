/*
 * Maps command names to binders held as raw pointers, so each path that drops a binder, including
 * a refused registration, deletes it here.
 */
#include "ui/LexBindedFunctionManager.h"

#include "ui/LexBinder.h"

namespace TK {

LexBindedFunctionManager::LexBindedFunctionManager() = default;

LexBindedFunctionManager::~LexBindedFunctionManager() {
    for (auto& entry : mBinders)
        delete entry.second;
    mBinders.clear();
}

void LexBindedFunctionManager::registerBinder(const std::string& name, ILexBinder* binder) {
    if (!binder)
        return;
    if (!mBinders.emplace(name, binder).second)
        delete binder;
}

void LexBindedFunctionManager::unregisterBinder(const std::string& name) {
    auto it = mBinders.find(name);
    if (it == mBinders.end())
        return;
    // The entry leaves the map before the binder is deleted, so the map never holds a dangling
    // pointer.
    ILexBinder* binder = it->second;
    mBinders.erase(it);
    delete binder;
}

void LexBindedFunctionManager::unregisterBinderOf(const std::string& name, const void* target) {
    ILexBinder* binder = findBinder(name);
    // A null target is refused because getTarget() may also return null, and the two would match.
    if (binder && target && binder->getTarget() == target)
        unregisterBinder(name);
}

ILexBinder* LexBindedFunctionManager::findBinder(const std::string& name) const {
    auto it = mBinders.find(name);
    return it == mBinders.end() ? nullptr : it->second;
}

}  // namespace TK
