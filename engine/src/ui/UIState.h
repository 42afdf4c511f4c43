#pragma once
#include <string>
#include <vector>

#include "Color.h"
#include "Vector2.h"

namespace TK {

// A named list of property changes. Entering the state starts them (a timed transition) or
// finishes them (final values at once); the widget steps its current state every frame.
class UIState {
public:
    // One property of one widget moved towards a final value over a duration.
    class IPropertyChange {
    public:
        explicit IPropertyChange(float duration) : mDuration(duration) {}
        virtual ~IPropertyChange() = default;

        // Advances by the time step: the property moves by min(dt, remaining) / remaining of the
        // distance left, remaining being measured after dt was added; within 2^-23 s of the end
        // it takes the final value and the change stops.
        virtual void step(float dt) = 0;
        void start() {
            mElapsed = 0.0f;
            mActive = true;
        }
        // The property takes the final value at once.
        virtual void finish() = 0;

        bool isActive() const { return mActive; }
        float getDuration() const { return mDuration; }
        float getElapsed() const { return mElapsed; }

    protected:
        // The fraction of the distance left to move this step; below 0 when the change ends now.
        float advance(float dt);

        float mDuration;
        float mElapsed = 0.0f;
        bool mActive = false;
    };

    template <class T>
    class PropertyChange : public IPropertyChange {
    public:
        PropertyChange(T* target, const T& value, float duration)
            : IPropertyChange(duration), mTarget(target), mValue(value) {
            start();
        }
        void step(float dt) override;
        void finish() override {
            *mTarget = mValue;
            mActive = false;
        }
        T* getTarget() const { return mTarget; }
        const T& getValue() const { return mValue; }

    private:
        T* mTarget;
        T mValue;
    };

    explicit UIState(const std::string& name) : mName(name) {}
    ~UIState();
    UIState(const UIState&) = delete;
    UIState& operator=(const UIState&) = delete;

    const std::string& getName() const { return mName; }
    // Takes ownership; changes run in the order they were added.
    void addPropertyChange(IPropertyChange* change);
    bool hasPropertyChanges() const { return !mPropertyChanges.empty(); }
    const std::vector<IPropertyChange*>& getPropertyChanges() const { return mPropertyChanges; }

    void update(float dt);
    void start();
    void finish();

private:
    std::string mName;
    std::vector<IPropertyChange*> mPropertyChanges;
};

// current + (target - current) x fraction. The colour form keeps the 8-bit wrapping channel
// arithmetic of Color: a decreasing channel wraps on its way and takes its final value only at
// the last step.
float moveToward(float current, float target, float fraction);
Vector2<float> moveToward(const Vector2<float>& current, const Vector2<float>& target, float fraction);
Color moveToward(const Color& current, const Color& target, float fraction);

template <class T>
void UIState::PropertyChange<T>::step(float dt) {
    if (!mActive)
        return;
    const float fraction = advance(dt);
    if (fraction < 0.0f)
        finish();
    else
        *mTarget = moveToward(*mTarget, mValue, fraction);
}

}  // namespace TK
