#pragma once
// Faults of the file system, made in this test program's own calls to it: the program defines
// linkat, rename and renameat2 itself, so the save-file code linked into it calls these, which
// fail as asked and otherwise pass the call on. While a path is watched, every such call is
// followed by a look at it: a moment at which nothing stood at the path is counted.
#include <string>

namespace savetest {

class FileCallFaults {
public:
    FileCallFaults();
    ~FileCallFaults();
    FileCallFaults(const FileCallFaults&) = delete;
    FileCallFaults& operator=(const FileCallFaults&) = delete;

    // Every hard link fails with the error, as on a file system without hard links.
    void failLinks(int error);
    // Every exchange of two names fails with the error, as on a file system that cannot.
    void failExchanges(int error);
    // Every plain rename onto the path fails with the error.
    void failRenamesOnto(const std::string& path, int error);
    // Counts the calls after which nothing stood at the path.
    void watch(const std::string& path);
    int momentsWithoutTheFile() const;
};

}  // namespace savetest
