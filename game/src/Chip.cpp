/*
 * Turns a pooled chip record into a fresh chip of a given prototype, and takes snapshots of hit
 * chips that stay readable after the record is reused. The two meet in the generation number: a
 * snapshot stores its current value and each reset raises it, so a mismatch means the chip pointer
 * now stands for another chip.
 */
#include "Chip.h"

#include "ChipPrototype.h"

void Chip::reset() {
    position = TK::Vector2<float>(0.5f, 0.5f);
    moveState = 0;
    selected = 0;
    destroyed = 0;
    target = TK::Vector2<float>();
    shakeOffset = TK::Vector2<float>();
    shakeAmplitude = TK::Vector2<float>();
    shakeDuration = 0.0f;
    shakeTimeLeft = 0.0f;
    speed = kInitialSpeed;
    radius = 1;
    selector = nullptr;
    processed = 0;
    inGroup = 0;
    detonateMark = 0;
    behaviors.clear();
    ++generation;
}

void Chip::setPrototype(const ChipPrototype* prototype) {
    if (!prototype)
        return;
    // Must come first, as it clears the behaviors and the selector that are set below.
    reset();
    group = static_cast<uint8_t>(prototype->group);
    behaviors = prototype->behaviors;
    selector = prototype->selector;
}

int Chip::getAttribute(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? 0 : it->second;
}

void Chip::playSceneMarker(const std::string& name) { behaviors.playSceneMarker(name); }

DestroyedChipInfo::DestroyedChipInfo(Chip& source)
    : position(source.position.toPoint()),
      group(source.group),
      types(source.behaviors.types()),
      levelGoals(source.behaviors.countLevelGoals()),
      chip(&source),
      generation(source.generation) {}

bool DestroyedChipInfo::hasAnyType(std::initializer_list<int32_t> wanted) const {
    for (int32_t type : types)
        for (int32_t w : wanted)
            if (type == w)
                return true;
    return false;
}
