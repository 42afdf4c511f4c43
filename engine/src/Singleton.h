#pragma once
// One registered instance per manager type. The constructor registers, the destructor clears;
// getInstance() on a missing instance is a fatal assertion naming the type.
#include <string>
#include <typeinfo>

namespace TK {

// Readable name of a type ("TK::SoundManager") from its mangled run-time name.
std::string demangleTypeName(const char* mangled);
[[noreturn]] void reportMissingSingleton(const char* mangledTypeName);

template <class T>
class Singleton {
public:
    // The base part is registered: the derived object does not exist yet here (nor any longer in
    // the destructor), so it is reached by a cast only when asked for.
    Singleton() { sInstance = this; }
    virtual ~Singleton() {
        if (sInstance == this)
            sInstance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T* getInstance() {
        if (!sInstance)
            reportMissingSingleton(typeid(T).name());
        return static_cast<T*>(sInstance);
    }
    // Unchecked access: null when no instance exists.
    static T* instancePointer() { return static_cast<T*>(sInstance); }

private:
    static inline Singleton* sInstance = nullptr;
};

}  // namespace TK
