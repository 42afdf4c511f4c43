#pragma once
#include "Singleton.h"

namespace TK {

class FileSystem : public Singleton<FileSystem> {
public:
    FileSystem();
    ~FileSystem() override;
    // Reads the file lists and fills the location table.
    void loadFilesLocation();
};

}  // namespace TK
