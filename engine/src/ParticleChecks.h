#pragma once
// Helpers shared by the affectors: the slot range an update walks and the check of a curve read
// from a file.
#include <algorithm>
#include <cstddef>

#include "LogSystem.h"
#include "Random.h"
#include "ParticleEmitter.h"
#include "TimedValueInterval.h"

namespace TK {

// The slots an update walks: the emitter's pool, never beyond the affector's own state.
inline int livingLimit(const ParticleEmitter* emitter, int stateCapacity) {
    return emitter ? std::min({emitter->mMaxParticlesCount, emitter->getCapacity(), stateCapacity}) : 0;
}

// A curve that claims at least one line, holds every line it claims, and whose points were all
// read (a point element with a "class_name" leaves an empty slot: points have no factory class).
template <class T>
bool curveIsUsable(const TimedValueInterval<T>& curve, const char* name) {
    const int claimed = curve.getLinesCount();
    if (claimed < 1 || static_cast<size_t>(claimed) > curve.getStoredLinesCount()) {
        logf("ERROR: Particle curve %s claims %d lines but holds %zu", name, claimed, curve.getStoredLinesCount());
        return false;
    }
    const auto& lines = curve.getLines();
    for (size_t line = 0; line < lines.size(); ++line) {
        for (size_t point = 0; point < lines[line].size(); ++point) {
            if (!lines[line][point]) {
                logf("ERROR: Particle curve %s point e%zu of line e%zu has an unknown class_name", name, point, line);
                return false;
            }
        }
    }
    return true;
}

}  // namespace TK

namespace TK {

// A number between a and b from one draw of the engine generator; both ends are reachable.
inline double randomBetween(double a, double b) { return TK::rand() * (b - a) / 32767.0 + a; }

}  // namespace TK
