#pragma once
// Small helpers shared by the core tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LogSystem.h"

namespace coretest {

// A log system for the test's lifetime, so that code under test can log.
struct LogFixture : ::testing::Test {
    TK::LogSystem log;
};

// A fresh empty directory under the system temp folder, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tk_core_XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path = made ? made : pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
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
