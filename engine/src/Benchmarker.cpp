/*
 * Switched-off timing counters: registering, starting and stopping just return 1, and the mode 1
 * set on construction makes the counter list come back null.
 */
#include "Benchmarker.h"

namespace TK {

Benchmarker::Benchmarker() : mMode(1) {}
Benchmarker::~Benchmarker() = default;

int Benchmarker::registerCounter(const char*, int*) { return 1; }
int Benchmarker::start(int) { return 1; }
int Benchmarker::stop(int) { return 1; }
double Benchmarker::getTime(const char*) const { return 0.0; }

const Benchmarker::Counter* Benchmarker::getFirstCounter() const {
    return mMode == 1 ? nullptr : &mCounters[0];
}

}  // namespace TK
