#include "PlatformConfig.h"

// The Lua reader is not there yet: platform code and modes stay empty.
PlatformConfig::PlatformConfig() = default;
PlatformConfig::~PlatformConfig() = default;
