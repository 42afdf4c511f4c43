#include "FileSystem.h"

namespace TK {

FileSystem::FileSystem() = default;
FileSystem::~FileSystem() = default;

}  // namespace TK
