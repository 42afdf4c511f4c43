#pragma once
// A chip record (owned, pooled and reused by the ChipManager) and the record of a destroyed chip
// that the board hands to the game mode.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "BehaviorsGroup.h"
#include "Point.h"
#include "Vector2.h"

class ChipPrototype;
class ChipSelector;

// Named integer data of a chip from its level entry ("limit", "chains", "radius"); a name that is
// absent reads as 0.
using ChipAttributes = std::map<std::string, int>;

class Chip {
public:
    // The fall speed of a chip at rest, in cells per second.
    static constexpr float kInitialSpeed = 7.5f;
    // The letter of each colour group in the names of the coloured prototypes ("Bomb_R").
    static constexpr char kColourLetters[6] = {'R', 'G', 'B', 'M', 'Y', 'O'};

    Chip() { reset(); }
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    // Back to a fresh chip at (0.5, 0.5) without behaviors.
    void reset();
    // Resets the chip and gives it the prototype's group, a copy of its behaviors and its
    // selector; nothing when the prototype is null.
    void setPrototype(const ChipPrototype* prototype);

    bool hasBehaviorType(int32_t type) const { return behaviors.hasType(type); }
    bool hasAttribute(const std::string& name) const { return attributes.count(name) != 0; }
    int getAttribute(const std::string& name) const;
    void setAttribute(const std::string& name, int value) { attributes[name] = value; }
    // Every behavior plays the marker on the scenes of its idle look that have it.
    void playSceneMarker(const std::string& name);

    TK::Vector2<float> position{0.5f, 0.5f};  // cell units, centre of the chip
    int moveState = 0;                        // 0 at rest, 1 moving towards target
    uint8_t selected = 0;
    uint8_t destroyed = 0;
    TK::Vector2<float> target;
    float speed = kInitialSpeed;
    TK::Vector2<float> shakeOffset;
    TK::Vector2<float> shakeAmplitude;
    float shakeDuration = 0.0f;
    float shakeTimeLeft = 0.0f;
    BehaviorsGroup behaviors;
    uint8_t group = 0;
    ChipSelector* selector = nullptr;
    int radius = 1;
    uint8_t processed = 0;  // hit this frame: further hits are ignored until it is cleared
    uint8_t inGroup = 0;
    int detonateMark = 0;
    ChipAttributes attributes;
    // Grows every time the record is reset for a new chip, so that something holding the record
    // (a delayed task) can tell that its chip is gone and the record was reused.
    uint32_t generation = 0;
};

// A destroyed (or hit) chip as it was when recorded.
struct DestroyedChipInfo {
    DestroyedChipInfo() = default;
    explicit DestroyedChipInfo(Chip& chip);

    // True when one of the types is in the record.
    bool hasAnyType(std::initializer_list<int32_t> wanted) const;

    TK::Point position;  // the chip's position truncated
    int group = 0;
    std::vector<int32_t> types;  // its behavior types, bottom first
    int levelGoals = 0;
    Chip* chip = nullptr;
    uint32_t generation = 0;
};
