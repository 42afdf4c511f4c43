#pragma once
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Singleton.h"

namespace TK {

// Common base of every class the factory creates (particle emitters, affectors, effects ...).
class FactoryObject {
public:
    virtual ~FactoryObject() = default;
};

// Run-time type name of an object's dynamic type, as the creators report it.
inline std::string runtimeTypeName(const FactoryObject& object) { return typeid(object).name(); }

class ObjectCreatorInterface {
public:
    virtual ~ObjectCreatorInterface() = default;
    // A new default-constructed object; the caller owns it.
    virtual FactoryObject* create() = 0;
    // A new object copy-constructed from source, which must be of the creator's class.
    virtual FactoryObject* clone(const FactoryObject& source) = 0;
    // Run-time type name of the creator's class.
    virtual std::string getTypeName() = 0;
};

template <class T>
class ObjectCreator : public ObjectCreatorInterface {
    static_assert(std::is_base_of_v<FactoryObject, T>, "factory classes derive from TK::FactoryObject");

public:
    FactoryObject* create() override { return new T(); }
    FactoryObject* clone(const FactoryObject& source) override {
        return new T(static_cast<const T&>(source));
    }
    std::string getTypeName() override { return typeid(T).name(); }
};

// Creates objects by registered class name and names the class of an existing object.
class ObjectFactory : public Singleton<ObjectFactory> {
public:
    ObjectFactory();
    ~ObjectFactory() override;

    // Registers T under the name; a name registered already keeps its first creator.
    template <class T>
    void registerClass(const std::string& className) {
        if (mCreators.find(className) != mCreators.end())
            return;
        mCreators.emplace(className, new ObjectCreator<T>());
    }

    // A new object of the class registered under the name, or null.
    FactoryObject* create(const std::string& className);
    // As create, but null also when the object is not a Base (it is then deleted).
    template <class Base>
    Base* createAs(const std::string& className) {
        FactoryObject* object = create(className);
        Base* result = dynamic_cast<Base*>(object);
        if (object && !result)
            delete object;
        return result;
    }

    // The first registered name (in name order) whose creator reports the type name; "" if none.
    std::string getClassName(const std::string& typeName);
    // A copy of the object made by the creator of its dynamic type; null when none is registered.
    FactoryObject* clone(const FactoryObject& object);

private:
    std::map<std::string, ObjectCreatorInterface*> mCreators;
};

}  // namespace TK
