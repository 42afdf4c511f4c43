#pragma once
// A stand-in: the profiler's registry keeps its interface, with counting switched off.
// Registry of named timing counters behind the debug profiler. Counting is switched off (mode 1):
// nothing is registered, started or stopped, and the counter list is always empty.
#include <cstdint>

#include "Singleton.h"
#include "WTimer.h"

namespace TK {

class Benchmarker : public Singleton<Benchmarker> {
public:
    struct Counter {
        int32_t id = 0;
        float time = 0.0f;
        float lastTime = 0.0f;
        int32_t calls = 0;
        char name[32] = {};
        WTimer timer;
        int32_t next = 0;
    };

    static constexpr int kCounterCount = 100;

    Benchmarker();
    ~Benchmarker() override;

    // All return 1 and leave the handle untouched.
    int registerCounter(const char* name, int* handle);
    int start(int handle);
    int stop(int handle);
    int beginCounter(int handle) { return start(handle); }
    int endCounter(int handle) { return stop(handle); }
    // Always 0.0.
    double getTime(const char* name) const;
    double getCounterTime(const char* name) const { return getTime(name); }
    // Null while counting is switched off.
    const Counter* getFirstCounter() const;

private:
    int32_t mMode = 1;
    Counter mCounters[kCounterCount];
};

}  // namespace TK
