#pragma once
// The course of levels: episodes made of parts made of levels, in the order of "main_mode_lua".
// A part is locked until the level map opens it; the records own what they hold.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modes/LevelInfo.h"

struct MapPart {
    std::vector<std::unique_ptr<LevelInfo>> levels;
    std::string openMarker;  // the level map's marker once the gate behind the part (the next part's) is open
    bool locked = true;
    int32_t id = 0;
    int32_t blocker = 0;  // the store's blocker number whose stars open the part

    // Every level finished.
    bool isFinished() const;
    // The levels back to not finished and no best score.
    void resetLevels();
};

struct MapEpisode {
    std::vector<std::unique_ptr<MapPart>> parts;
    std::string mapScene;  // the level map's scene of the episode
    int32_t id = 0;

    // Every part finished and none locked.
    bool isFinished() const;
};
