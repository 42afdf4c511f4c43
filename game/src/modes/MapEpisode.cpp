/*
 * Completion is worked out from the level records on each call, with nothing cached; a part
 * without levels counts as finished.
 */
#include "modes/MapEpisode.h"

bool MapPart::isFinished() const {
    for (const auto& level : levels)
        if (!level->finished)
            return false;
    return true;
}

void MapPart::resetLevels() {
    for (auto& level : levels) {
        level->finished = false;
        level->bestScore = 0;
    }
}

bool MapEpisode::isFinished() const {
    for (const auto& part : parts)
        if (!part->isFinished() || part->locked)
            return false;
    return true;
}
