/*
 * Turns the class names of the platform configuration into mode objects, passing over those it
 * does not know.
 */
#include "modes/ModeFactory.h"

#include "PlatformConfig.h"
#include "modes/MainMode.h"

Mode* ModeFactory::create(const std::string& className, std::map<std::string, std::string>& params) {
    if (className == "MainMode")
        return new MainMode(params["suffix"]);
    return nullptr;
}

std::vector<std::unique_ptr<ProfileComponent>> ModeFactory::createConfiguredModes() {
    std::vector<std::unique_ptr<ProfileComponent>> modes;
    if (PlatformConfig* config = PlatformConfig::instancePointer()) {
        for (const PlatformConfig::ModeEntry& entry : config->getModes()) {
            // A copy, because create takes a changeable map and its lookup may add a key to it.
            std::map<std::string, std::string> params = entry.params;
            if (Mode* mode = create(entry.className, params))
                modes.emplace_back(mode);
        }
    }
    return modes;
}
