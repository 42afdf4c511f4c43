#pragma once
// Tracked allocation forms: the block is counted by the memory manager (when it exists) under the
// given source name and line. Every other form of new and delete is replaced as well, so all
// allocations of the program, the standard library's included, go through the same path.
#include <cstddef>

void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
// Used only when a constructor throws during a tracked new.
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;

// new TK_NEW Foo(...) records the current source file and line.
#define TK_NEW (__FILE__, __LINE__)

namespace TK {
// Defined next to the operators; referenced from the engine so the operators are always linked.
extern const int gAllocOperatorsAnchor;
}  // namespace TK
