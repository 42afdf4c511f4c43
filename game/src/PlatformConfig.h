#pragma once
#include <string>
#include <vector>

#include "Singleton.h"

// The platform configuration ("platform_config_lua": platformCode and modes), created by the
// program entry once it knows it is the only instance.
class PlatformConfig : public TK::Singleton<PlatformConfig> {
public:
    PlatformConfig();
    ~PlatformConfig() override;

    const std::string& getPlatformCode() const { return mPlatformCode; }

private:
    std::string mPlatformCode;
    std::vector<std::string> mModes;
};
