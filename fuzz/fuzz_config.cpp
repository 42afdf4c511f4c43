// The configuration "/config.lua": platforms, resolutions, the current platform and language.
#include "ConfigManager.h"
#include "FileSystem.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/config.lua", data, size);
    fuzz::run([] {
        TK::FileSystem files;
        TK::ConfigManager config;
    });
    return 0;
}
