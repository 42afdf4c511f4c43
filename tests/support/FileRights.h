#pragma once
// File rights of an ordinary user for a test run as root, so that a file's mode (000: nobody may
// read it) stops the test's own thread as it stops a player.
#include <cstdint>

namespace testsupport {

// While it lives, the calling thread meets the permission bits of files as an ordinary user does:
// the capabilities that let root read and write any file are left out of its effective set, and
// given back at the end. A thread without them is left as it is.
class OrdinaryFileRights {
public:
    OrdinaryFileRights();
    ~OrdinaryFileRights();
    OrdinaryFileRights(const OrdinaryFileRights&) = delete;
    OrdinaryFileRights& operator=(const OrdinaryFileRights&) = delete;

    // False when the thread still passes over a file's mode (root whose capabilities could not be
    // lowered).
    bool ok() const { return mOk; }

private:
    uint32_t mEffective[2] = {};
    bool mLowered = false;
    bool mOk = false;
};

// For a process of the test's own that is about to start a program (between fork and exec): the
// same capabilities leave its bounding and inheritable sets, so that the program it starts, root's
// or not, meets the permission bits of files as an ordinary user does (starting a program as root
// would give them back otherwise). For good: call it only in such a child. False when they are
// still there.
bool leaveFileRightsForPrograms();

}  // namespace testsupport
