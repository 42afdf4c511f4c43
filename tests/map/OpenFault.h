#pragma once
// A failure of the moment on opening a file, made in this test program's own calls: the program
// defines open and openat itself, so the game's code linked into it calls these, which fail the
// first opens of a file of the given name while an OpenFault lives and otherwise pass the call on.
#include <string>

namespace maptest {

class OpenFault {
public:
    // The first `times` opens of a file named `name` (in any folder) fail with the error.
    OpenFault(std::string name, int error, int times);
    ~OpenFault();
    OpenFault(const OpenFault&) = delete;
    OpenFault& operator=(const OpenFault&) = delete;

    // The opens that failed so far.
    int failed() const;
};

}  // namespace maptest
