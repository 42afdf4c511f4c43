#include "FileSystem.h"

namespace TK {

void FileSystem::loadFilesLocation() {}

}  // namespace TK
