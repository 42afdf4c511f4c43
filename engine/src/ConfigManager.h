#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Point.h"
#include "Singleton.h"

namespace TK {

class LuaScript2;

// The engine configuration "/config.lua": platform records (content directories, design
// resolution, full-screen fit), the current platform and language, and the vertex-format mask.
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

    // Reads "/config.lua" (resource "config" of package "default"); every fault is fatal.
    ConfigManager();
    // One given platform, made current, without reading a file (tests and tools).
    explicit ConfigManager(const Platform& platform, const std::string& language = "en");
    ~ConfigManager() override;

    void load();
    void selectPlatform(const std::string& name);

    const Platform& getCurrentPlatform() const { return *mCurrentPlatform; }
    // Directories of the record named like the current platform, or null.
    const std::vector<std::string>* getCurrentPlatformDirectories() const;
    const std::vector<Platform>& getPlatforms() const { return mPlatforms; }
    const std::string& getCurrentLanguage() const { return mCurrentLanguage; }
    // The vertex layout every engine vertex uses: position, colour and one texture set (the
    // VertexFormat bits 1 | 4 | 16).
    static constexpr uint32_t kDefaultVertexFormat = 21;

    uint32_t getVertexFormat() const { return mVertexFormat; }
    void setVertexFormat(uint32_t mask) { mVertexFormat = mask; }

    // Name of the current platform as read from "currentPlatform"; empty before.
    static const std::string& getCurrentPlatformName();

private:
    void parsePlatform(LuaScript2& script);

    uint32_t mVertexFormat = kDefaultVertexFormat;
    std::vector<Platform> mPlatforms;
    const Platform* mCurrentPlatform = nullptr;
    std::string mCurrentLanguage = "en";
};

// The configured language, or "default" when no configuration manager exists.
std::string currentLanguage();

}  // namespace TK
