#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

namespace TK {

class UIProgressBar;

// A container whose children are moved by a scroll offset taken from a progress bar (found by
// name near the area at its first update). It clips itself and its children to its view and
// turns wheel messages into steps of the bar.
class UIScrollArea : public UIWidget {
public:
    UIScrollArea(const std::string& name, UIWidget* parent) : UIWidget(name, parent) {}

    int32_t processMessage(int32_t message) override;
    void updateDerived(float dt) override;
    void load(LuaScript2& script) override;

    const Vector2<float>& getViewSize() const { return mViewSize; }
    void setViewSize(const Vector2<float>& size) { mViewSize = size; }
    void setProgressBarName(const std::string& name) { mProgressBarName = name; }
    UIProgressBar* getProgressBar() const { return mProgressBar; }
    void setHorizontal(bool value) { mHorizontal = value; }
    bool isHorizontal() const { return mHorizontal; }
    void setKinetic(bool value) { mKinetic = value; }
    void setKineticSpeed(float value) { mKineticSpeed = value; }
    float getScroll() const { return mScroll; }

private:
    void resolve();

    UIProgressBar* mProgressBar = nullptr;
    std::string mProgressBarName;
    float mLastBarValue = 0.0f;
    bool mResolved = false;
    float mLastScroll = 0.0f;
    float mScroll = 0.0f;
    bool mKinetic = false;
    float mKineticSpeed = 0.0f;
    bool mHorizontal = true;
    Vector2<float> mContentExtent = Vector2<float>(-1.0f, -1.0f);
    Vector2<float> mViewSize;
};

}  // namespace TK
