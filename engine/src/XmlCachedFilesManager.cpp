#include "XmlCachedFilesManager.h"

namespace TK {

XmlCachedFilesManager::XmlCachedFilesManager() = default;
XmlCachedFilesManager::~XmlCachedFilesManager() = default;

}  // namespace TK
