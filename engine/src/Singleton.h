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
    Singleton() { sInstance = static_cast<T*>(this); }
    virtual ~Singleton() {
        if (sInstance == static_cast<T*>(this))
            sInstance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T* getInstance() {
        if (!sInstance)
            reportMissingSingleton(typeid(T).name());
        return sInstance;
    }
    // Unchecked access: null when no instance exists.
    static T* instancePointer() { return sInstance; }

private:
    static inline T* sInstance = nullptr;
};

}  // namespace TK
