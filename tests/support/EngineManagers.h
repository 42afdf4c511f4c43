#pragma once
// The engine managers a test program or suite needs, in place of a hand-written list in every
// fixture: the tools' manager stack (tools/common/ManagerStack.h, which writes down the order they
// are made in and let go in), opened as a test check. A suite opens it in SetUpTestSuite and
// closes it in TearDownTestSuite:
//   ASSERT_TRUE(sEngine.open({.content = dir, .files = true, .width = 128, .height = 64,
//                             .sprites = true, .window = "sprite test"}));
// A window is hidden (SDL_VIDEODRIVER=offscreen under ctest) and has the design size.
#include <gtest/gtest.h>

#include <string>

#include "ManagerStack.h"

namespace testsupport {

// What to make (every part is left out unless asked for, but the log and the notification
// dispatcher).
using EngineParts = toolsupport::ManagerParts;

class EngineManagers : public toolsupport::ManagerStack {
public:
    // Opens the stack; a failure says why. What was made stays until close().
    ::testing::AssertionResult open(const EngineParts& parts);

    // Lists a file of the content directory under a name in package "default".
    void map(const std::string& name, const std::string& path);
};

}  // namespace testsupport
