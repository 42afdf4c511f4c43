#pragma once
#include "Singleton.h"

namespace TK {

class Benchmarker : public Singleton<Benchmarker> {
public:
    Benchmarker();
    ~Benchmarker() override;
    // Returns 1: counters are not recorded in shipped builds.
    int registerCounter(const char* name, int* handle);
};

}  // namespace TK
