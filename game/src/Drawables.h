#pragma once
// The four kinds of drawable: a sprite, an animated sprite, a particle effect and an animated
// scene with timed markers.
#include <memory>
#include <string>
#include <vector>

#include "Drawable.h"

namespace TK {
class ParticleFX;
class Sprite;
class SpriteAnimation;
}  // namespace TK

namespace AE {
class ISceneNode;
}

// A sprite of the sprite manager, drawn one cell square big.
class SpriteDrawable : public Drawable {
public:
    // Takes a sprite of the sprite manager and gives it back when deleted.
    SpriteDrawable(TK::Sprite* sprite, int layer);
    ~SpriteDrawable() override;

    void draw(float x, float y) override;
    Drawable* clone() const override;

    TK::Sprite* getSprite() const { return mSprite; }

protected:
    // Size, colour (white with the alpha) and position, then the sprite renders.
    void drawSprite(float x, float y);

    TK::Sprite* mSprite;
};

// A sprite with its own looping animation bound to it.
class AnimSpriteDrawable : public SpriteDrawable {
public:
    // Takes the sprite and its animation, already bound to it; the animation is set looping and
    // playing.
    AnimSpriteDrawable(TK::Sprite* sprite, std::unique_ptr<TK::SpriteAnimation> animation, int layer);
    ~AnimSpriteDrawable() override;

    void draw(float x, float y) override;
    Drawable* clone() const override;
    void update(float dt) override;

    TK::SpriteAnimation* getAnimation() const { return mAnimation.get(); }

private:
    std::unique_ptr<TK::SpriteAnimation> mAnimation;
};

// A particle effect of the particle system, made from its key when first needed, so that copies
// make their own.
class ParticleFXDrawable : public Drawable {
public:
    // The effect is made at once; check hasEffect (the key names no effect when it is false).
    ParticleFXDrawable(const std::string& key, int layer);
    ~ParticleFXDrawable() override;

    void draw(float x, float y) override;
    Drawable* clone() const override;
    // True while the effect has not finished.
    bool isAlive() const override;
    // Advances the effect only while visible.
    void update(float dt) override;

    const std::string& getKey() const { return mKey; }
    bool hasEffect() const { return mEffect != nullptr; }
    TK::ParticleFX* getEffect() const { return mEffect; }

private:
    ParticleFXDrawable(const ParticleFXDrawable& other);
    // Makes the effect when there is none; false when the key names none.
    bool ensureEffect() const;

    std::string mKey;
    mutable TK::ParticleFX* mEffect = nullptr;
};

// An animation-editor scene whose markers start one after another at their times.
class SceneDrawable : public Drawable {
public:
    struct Marker {
        std::string name;
        float startTime = 0.0f;
        bool played = false;
    };

    // Takes the scene root; the marker list text is parsed with the suffix.
    SceneDrawable(AE::ISceneNode* root, const std::string& markers, const std::string& suffix, int layer);
    ~SceneDrawable() override;

    void draw(float x, float y) override;
    // The copy clones the scene, starts with every marker unplayed and plays those due at 0.
    Drawable* clone() const override;
    void update(float dt) override;

    // Plays the marker on the scene root when the scene has it (restarting it).
    void playMarker(const std::string& name);

    AE::ISceneNode* getRoot() const { return mRoot; }
    const std::vector<Marker>& getMarkers() const { return mMarkers; }
    float getElapsed() const { return mElapsed; }
    float getLastStartTime() const { return mLastStartTime; }

    // Items "name[(time)]" separated by ';'; every literal "%s" of a name becomes the suffix. An
    // item without a time starts at 0; empty names are left out.
    static std::vector<Marker> parseMarkers(const std::string& text, const std::string& suffix);

private:
    SceneDrawable() = default;

    AE::ISceneNode* mRoot = nullptr;
    std::vector<Marker> mMarkers;
    float mElapsed = 0.0f;
    float mLastStartTime = 0.0f;
};
