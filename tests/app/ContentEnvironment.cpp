// The in-process tests start the engine on the bundled content, as the program does.
#include <gtest/gtest.h>

#include "ContentDirectory.h"

namespace {

struct ContentEnvironment : testing::Environment {
    void SetUp() override { gContentDirectory = "./media/"; }
};

const testing::Environment* const sContent = testing::AddGlobalTestEnvironment(new ContentEnvironment);

}  // namespace
