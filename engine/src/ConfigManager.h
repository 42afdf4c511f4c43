#pragma once
#include <string>
#include <vector>

#include "Point.h"
#include "Singleton.h"

namespace TK {

class ConfigManager : public Singleton<ConfigManager> {
public:
    struct Platform {
        std::string name;
        std::vector<std::string> directories;
        Point resolution;
        int fullscreenFitType = 0;
        float fullscreenMinimalAspect = 1.33f;
        float workspaceZoom = 1.0f;
    };

    ConfigManager();
    ~ConfigManager() override;

    const Platform& getCurrentPlatform() const { return *mCurrentPlatform; }
    const std::string& getCurrentLanguage() const { return mCurrentLanguage; }
    uint32_t getVertexFormat() const { return mVertexFormat; }
    void setVertexFormat(uint32_t mask) { mVertexFormat = mask; }

private:
    uint32_t mVertexFormat = 21;
    std::vector<Platform> mPlatforms;
    Platform* mCurrentPlatform = nullptr;
    std::string mCurrentLanguage = "en";
};

}  // namespace TK
