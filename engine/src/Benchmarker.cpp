#include "Benchmarker.h"

namespace TK {

Benchmarker::Benchmarker() = default;
Benchmarker::~Benchmarker() = default;
int Benchmarker::registerCounter(const char*, int*) { return 1; }
}  // namespace TK
