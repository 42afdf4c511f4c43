#pragma once
// What a tutorial window puts behind itself: the screen darkened evenly (SolidBlackout) or
// everywhere but a shaped hole around the window's target (MaskBlackout).
#include <string>

#include "Vector2.h"

namespace TK {
class RenderData;
class Sprite;
}  // namespace TK

class Blackout {
public:
    Blackout() = default;
    virtual ~Blackout() = default;
    Blackout(const Blackout&) = delete;
    Blackout& operator=(const Blackout&) = delete;

    // The point the window points at, in design coordinates.
    virtual void setTarget(const TK::Vector2<float>& /*point*/) {}
    virtual void draw() = 0;
    virtual void update(float /*dt*/) {}

    float getAlpha() const { return mAlpha; }
    void setAlpha(float alpha) { mAlpha = alpha; }

    // The design size of the screen and whether it stands upright (from the game-state manager,
    // else the configured platform in landscape).
    static TK::Vector2<float> designSize();
    static bool isPortrait();

private:
    float mAlpha = 0.5f;
};

// The whole design screen in black at the blackout's alpha.
class SolidBlackout : public Blackout {
public:
    SolidBlackout();
    ~SolidBlackout() override;
    // The point is ignored: the sprite covers the design screen.
    void setTarget(const TK::Vector2<float>& point) override;
    void draw() override;

    TK::Sprite* getSprite() const { return mSprite; }

private:
    TK::Sprite* mSprite = nullptr;
};

// A mask sprite placed at the target (plus the offset of the current orientation, less the
// padding) and its edge texels stretched over the rest of the screen: a 3 x 3 grid of quads whose
// middle shows the mask image inset by 3 texels a side, drawn with clamped texture addressing.
class MaskBlackout : public Blackout {
public:
    static constexpr int kInset = 3;
    static constexpr int kVertexCount = 36;

    // The sprite of table maskTable of the sprite script maskFile (package "default"). A missing
    // sprite is logged as an "ERROR:" and the blackout then darkens the whole screen evenly.
    MaskBlackout(const std::string& maskFile, const std::string& maskTable);
    ~MaskBlackout() override;

    void setOffsets(const TK::Vector2<float>& landscape, const TK::Vector2<float>& portrait);
    void setPadding(const TK::Vector2<float>& padding) { mPadding = padding; }
    void setTarget(const TK::Vector2<float>& point) override;
    void draw() override;

    const TK::Vector2<float>& getTarget() const { return mTarget; }
    // The mask sprite's size ((0, 0) without a sprite).
    TK::Vector2<float> getMaskSize() const;
    TK::Sprite* getSprite() const { return mSprite; }
    TK::RenderData* getRenderData() const { return mRenderData; }

private:
    void buildTexCoords();

    TK::Vector2<float> mOffsets[2];
    TK::Vector2<float> mPadding;
    TK::Vector2<float> mTarget;
    TK::Sprite* mSprite = nullptr;
    TK::RenderData* mRenderData = nullptr;
};
