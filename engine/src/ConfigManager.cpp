#include "ConfigManager.h"

namespace TK {

// Until "/config.lua" is read, one landscape platform of 1280 x 720.
ConfigManager::ConfigManager() {
    Platform pc;
    pc.name = "pc";
    pc.directories = {"pc", "default"};
    pc.resolution = Point(1280, 720);
    mPlatforms.push_back(pc);
    mCurrentPlatform = &mPlatforms.front();
}

ConfigManager::~ConfigManager() = default;

}  // namespace TK
