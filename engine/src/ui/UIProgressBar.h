#pragma once
#include <cstdint>
#include <string>

#include "Rect.h"
#include "ui/UIWidget.h"

namespace TK {

class UISprite;

// A value between 0 and 1 shown by cropping a fill sprite (its start and end caps kept), with
// an optional thumb placed along it. The user can drag it unless it is locked; a kinetic bar
// lets its value follow the set target over the frames.
class UIProgressBar : public UIWidget {
public:
    // Largest fraction of the remaining distance one frame of the kinetic approach covers.
    static constexpr float kMaxKineticStep = 1.9f;

    UIProgressBar(const std::string& name, UIWidget* parent) : UIWidget(name, parent) {}

    int32_t processMessage(int32_t message) override;
    int32_t getType() override { return 6; }
    void updateDerived(float dt) override;
    void load(LuaScript2& script) override;

    // Clamped to 0..1 (NaN gives 0); the target of a kinetic bar, else the value.
    void setValue(float value);
    // The value (and the target of a kinetic bar) at once.
    void setValueImmediately(float value);
    float getValue() const { return mValue; }
    float getTarget() const { return mTarget; }
    // Where the bar comes to rest: the target of a kinetic bar, the value of any other (whose
    // target never moves).
    float getSettledValue() const { return mKinetic ? mTarget : mValue; }
    bool isKinetic() const { return mKinetic; }
    void reset() { mValue = mTarget = 0.0f; }
    void stepBack() { setValue(mValue - mStep); }
    void stepForward() { setValue(mValue + mStep); }
    bool isDragging() const { return mDragging; }
    float getLength() const { return mLength; }

    void setBarName(const std::string& name) { mBarName = name; mBarResolved = false; }
    void setThumbName(const std::string& name) { mThumbName = name; mThumbResolved = false; }
    void setLROffsets(const Vector2<float>& offsets) { mLROffsets = offsets; }
    void setKinetic(bool value) { mKinetic = value; }
    void setKineticSpeed(float value) { mKineticSpeed = value; }
    void setStep(float value) { mStep = value; }
    float getStep() const { return mStep; }
    void setLocked(bool value) { mLocked = value; }
    void setOrientation(int32_t value) { mOrientation = value; }
    bool isVertical() const { return mOrientation != 0; }

private:
    UISprite* findSprite(const std::string& name);

    std::string mBarName;
    UISprite* mBar = nullptr;
    bool mBarResolved = false;
    float mValue = 0.0f;
    float mTarget = 0.0f;
    bool mKinetic = false;
    float mKineticSpeed = 10.0f;
    Rect mBarRect;
    Vector2<float> mBarSize;
    Vector2<float> mLROffsets;
    UISprite* mThumb = nullptr;
    bool mThumbResolved = false;
    std::string mThumbName;
    bool mDragging = false;
    float mLength = -1.0f;
    int32_t mOrientation = 0;
    float mStep = 0.15f;
    bool mLocked = false;
};

}  // namespace TK
