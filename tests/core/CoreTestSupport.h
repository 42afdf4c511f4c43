#pragma once
// Small helpers shared by the core tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LogSystem.h"
#include "support/TempDir.h"

namespace coretest {

// A log system for the test's lifetime, so that code under test can log.
struct LogFixture : ::testing::Test {
    TK::LogSystem log;
};

// A fresh empty directory under the system temp folder, removed at the end.
struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("tk_core") {}
};

// Keeps the compiler from dropping an allocation whose result is otherwise unused.
inline void escape(const void* pointer) { asm volatile("" : : "g"(pointer) : "memory"); }

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace coretest
