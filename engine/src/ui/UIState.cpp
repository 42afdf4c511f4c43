/*
 * Runs a state's list of property changes and holds the arithmetic that moves a value by a
 * fraction of the distance left. A negative fraction from advance() tells the change to finish.
 */
#include "ui/UIState.h"

#include <algorithm>

namespace TK {

namespace {
constexpr float kEndEpsilon = 1.1920929e-07f;  // 2^-23
}

float UIState::IPropertyChange::advance(float dt) {
    mElapsed += dt;
    // With a duration of 1 and steps of 0.25, going from 0 to 100 uses fractions 1/3, 1/2 and 1,
    // so the values are 33.3, 66.7 and 100; the fourth step has no time left and returns -1.
    const float remaining = std::max(0.0f, mDuration - mElapsed);
    if (remaining < kEndEpsilon)
        return -1.0f;
    return std::clamp(std::min(dt, remaining) / remaining, 0.0f, 1.0f);
}

float moveToward(float current, float target, float fraction) { return current + (target - current) * fraction; }

Vector2<float> moveToward(const Vector2<float>& current, const Vector2<float>& target, float fraction) {
    return current + (target - current) * fraction;
}

Color moveToward(const Color& current, const Color& target, float fraction) {
    return current + (target - current) * Color(fraction, fraction, fraction, fraction);
}

UIState::~UIState() {
    for (IPropertyChange* change : mPropertyChanges)
        delete change;
    mPropertyChanges.clear();
}

void UIState::addPropertyChange(IPropertyChange* change) {
    if (change)
        mPropertyChanges.push_back(change);
}

void UIState::update(float dt) {
    for (IPropertyChange* change : mPropertyChanges)
        change->step(dt);
}

void UIState::start() {
    for (IPropertyChange* change : mPropertyChanges)
        change->start();
}

void UIState::finish() {
    for (IPropertyChange* change : mPropertyChanges)
        change->finish();
}

}  // namespace TK
