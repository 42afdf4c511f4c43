#pragma once
#include <pthread.h>

namespace TK {

// POSIX mutex; init(1) makes it recursive. Every operation returns true on failure.
class Mutex {
public:
    Mutex() = default;
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    bool init(int type);
    void destroy();
    bool lock();
    bool unlock();
    bool tryLock();
    bool isInitialized() const { return mInitialized; }

private:
    pthread_mutex_t mHandle{};
    bool mInitialized = false;
};

// Locks in the constructor and unlocks in the destructor, both only for a non-null mutex.
class ScopedLock {
public:
    explicit ScopedLock(Mutex* mutex) : mMutex(mutex) { if (mMutex) mMutex->lock(); }
    ~ScopedLock() { if (mMutex) mMutex->unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex* mMutex;
};

}  // namespace TK
