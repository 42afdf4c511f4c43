/*
 * Finds creators by registered name or by reported type name and lets them make or copy objects;
 * the factory owns the creators.
 */
#include "ObjectFactory.h"

namespace TK {

ObjectFactory::ObjectFactory() = default;

ObjectFactory::~ObjectFactory() {
    for (auto& entry : mCreators)
        delete entry.second;
    mCreators.clear();
}

FactoryObject* ObjectFactory::create(const std::string& className) {
    auto it = mCreators.find(className);
    return it == mCreators.end() ? nullptr : it->second->create();
}

std::string ObjectFactory::getClassName(const std::string& typeName) {
    for (auto& entry : mCreators) {
        if (entry.second->getTypeName() == typeName)
            return entry.first;
    }
    return std::string();
}

FactoryObject* ObjectFactory::clone(const FactoryObject& object) {
    // Matches the exact dynamic type, so an unregistered subclass of a registered class gives
    // null, not a copy cut down to its base.
    std::string typeName = runtimeTypeName(object);
    for (auto& entry : mCreators) {
        if (entry.second->getTypeName() == typeName)
            return entry.second->clone(object);
    }
    return nullptr;
}

}  // namespace TK
