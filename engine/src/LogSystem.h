#pragma once
#include "Mutex.h"
#include "Singleton.h"

namespace TK {

class LogSystem : public Singleton<LogSystem> {
public:
    LogSystem();
    ~LogSystem() override;

    void log(const char* text, unsigned mask);

private:
    Mutex mMutex;
};

// printf-style entry to the log singleton (mask 0).
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace TK
