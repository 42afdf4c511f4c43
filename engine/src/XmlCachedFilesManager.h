#pragma once
#include "Singleton.h"

namespace TK {

class XmlCachedFilesManager : public Singleton<XmlCachedFilesManager> {
public:
    XmlCachedFilesManager();
    ~XmlCachedFilesManager() override;

};

}  // namespace TK
