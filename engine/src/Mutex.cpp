/*
 * Wraps a pthread mutex behind an initialised flag, so locking before init or after destroy
 * reports failure without touching the handle.
 */
#include "Mutex.h"

namespace TK {

Mutex::~Mutex() { destroy(); }

bool Mutex::init(int type) {
    // A second init replaces the old handle, so no thread may hold the mutex at that moment.
    if (mInitialized)
        destroy();
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, type == 1 ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_DEFAULT);
    bool failed = pthread_mutex_init(&mHandle, &attr) != 0;
    pthread_mutexattr_destroy(&attr);
    mInitialized = !failed;
    return failed;
}

void Mutex::destroy() {
    if (mInitialized) {
        pthread_mutex_destroy(&mHandle);
        mInitialized = false;
    }
}

bool Mutex::lock() { return !mInitialized || pthread_mutex_lock(&mHandle) != 0; }
bool Mutex::unlock() { return !mInitialized || pthread_mutex_unlock(&mHandle) != 0; }
bool Mutex::tryLock() { return !mInitialized || pthread_mutex_trylock(&mHandle) != 0; }

}  // namespace TK
