#pragma once
// What a new chip of one kind is made from: its name, colour group, behaviors, drop rate and
// selector, read from the chip-prototype file.
#include <string>

#include "BehaviorsGroup.h"

class ChipSelector;

namespace TK {
class LuaScript2;
}

// Colour index of a prototype suffix: "_R" 0, "_G" 1, "_B" 2, "_M" 3, "_Y" 4, "_O" 5, "_C" 6;
// anything else (the empty suffix too) 0.
int colourIndexFromSuffix(const std::string& suffix);

class ChipPrototype {
public:
    virtual ~ChipPrototype() = default;

    // Reads the prototype table the script is positioned on, with the colour suffix.
    void load(TK::LuaScript2& lua, const std::string& suffix);

    std::string name;
    int group = 0;
    BehaviorsGroup behaviors;
    float credit = 1.0f;
    float dropRate = 1.0f;
    ChipSelector* selector = nullptr;
    int gamePoints = 0;
};
