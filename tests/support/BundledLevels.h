#pragma once
// The level names (script keys without "_lua") of the bundled content: the levels of the course
// ("main_mode_lua") in course order, and every other level script of "/levels/" (a script with a
// table "GameField"; the fusion rules have none) by name. Read with the content of its own, so
// call it while no game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "support/BundledContent.h"

namespace testsupport {

struct BundledLevels {
    std::vector<std::string> course;
    std::vector<std::string> others;
};

BundledLevels findBundledLevels();

}  // namespace testsupport
