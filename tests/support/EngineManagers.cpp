/*
 * Turns the manager stack's plain success or failure into a gtest result carrying its error text,
 * and registers files by name.
 */
#include "support/EngineManagers.h"

namespace testsupport {

::testing::AssertionResult EngineManagers::open(const EngineParts& parts) {
    if (!ManagerStack::open(parts))
        return ::testing::AssertionFailure() << error();
    return ::testing::AssertionSuccess();
}

void EngineManagers::map(const std::string& name, const std::string& path) {
    files().setFileLocation(name, path, "default");
}

}  // namespace testsupport
