#include "game_level/LevelTester.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "ChipManager.h"
#include "GameProperties.h"
#include "LogSystem.h"
#include "PlayerProfile.h"
#include "game_level/GameLevel.h"
#include "modes/LevelInfo.h"
#include "modes/MainMode.h"

namespace {
std::string sLevel;
MainMode* sMode = nullptr;
std::unique_ptr<MainMode> sOwnMode;
std::unique_ptr<ChipManager> sChips;

// A script key's level name: letters, digits and '_' only, at most 64 characters.
bool isLevelName(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}
}  // namespace

void LevelTester::parseCommandLine(int argc, char** argv) {
    sLevel.clear();
    for (int i = 1; i < argc && argv[i]; ++i) {
        std::string name;
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc && argv[i + 1])
            name = argv[++i];
        else if (std::strncmp(argv[i], "--level=", 8) == 0)
            name = argv[i] + 8;
        else
            continue;
        if (isLevelName(name))
            sLevel = name;
        else
            TK::logf("ERROR: '--level' wants a level name (letters, digits, '_'), not '%s'", name.c_str());
    }
}

const std::string& LevelTester::requestedLevel() { return sLevel; }

void LevelTester::start() {
    if (sLevel.empty())
        return;
    if (!ChipManager::instancePointer())
        sChips = std::make_unique<ChipManager>();
    // The game's own main mode (its progress is the profile's), or one made here without it.
    GameProperties* properties = GameProperties::instancePointer();
    sMode = properties ? dynamic_cast<MainMode*>(properties->getComponent("MainMode")) : nullptr;
    if (!sMode) {
        sOwnMode = std::make_unique<MainMode>("");
        sMode = sOwnMode.get();
    }
    sMode->initializeForLevel();
    // The tester tries every booster: all five are on the panel.
    if (PlayerProfile* profile = properties ? properties->getProfile() : nullptr)
        for (uint32_t type = 0; type < PlayerProfile::kBoosterCount; ++type)
            profile->unlockBooster(type);
    // A level of the course is played as the course's own record.
    const auto& episodes = sMode->getEpisodes();
    for (size_t e = 0; e < episodes.size(); ++e)
        for (size_t p = 0; p < episodes[e]->parts.size(); ++p)
            for (size_t l = 0; l < episodes[e]->parts[p]->levels.size(); ++l)
                if (episodes[e]->parts[p]->levels[l]->file == sLevel) {
                    TK::logf("Tester entry: level '%s' of the course", sLevel.c_str());
                    sMode->playLevel(static_cast<int32_t>(e), static_cast<int32_t>(p), static_cast<int32_t>(l));
                    return;
                }
    LevelInfo info;
    info.file = sLevel;
    info.title = sLevel;
    info.back1 = "level_back1_xml";
    info.back2 = "level_back2_xml";
    info.loadStars(sMode->getSuffix());
    TK::logf("Tester entry: level '%s'", info.scriptKey(sMode->getSuffix()).c_str());
    sMode->playLevel(info);
}

void LevelTester::stop() {
    // The level lets go of the mode and of its board (whose chips the chip manager made) first.
    if (GameLevel* level = GameLevel::current()) {
        if (sMode && level->getMode() == sMode) {
            sMode->onStateDeactivated(level->getName());
            level->setMode(nullptr);
        }
        if (sChips && level->isInitialised())
            level->onDeactivate();
    }
    if (sMode)
        sMode->release();
    sMode = nullptr;
    sOwnMode.reset();
    sChips.reset();
}
