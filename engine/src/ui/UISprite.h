#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

namespace TK {

class FastSprite;

// A fast sprite drawn at the widget's place, tinted by the widget's colour and faded by its
// transparency. The widget's scale (moved by "scale" property changes) scales both the picture
// and the hit box.
class UISprite : public UIWidget {
public:
    // The widget takes the sprite's size; an owned sprite goes back to the sprite manager with it.
    UISprite(const std::string& name, FastSprite* sprite, UIWidget* parent, bool ownsSprite);
    ~UISprite() override;

    Vector2<float> getSize() override;
    int32_t getType() override { return 9; }
    void render() override;
    void load(LuaScript2& script) override;
    Vector2<float>* getScaleField() override { return &mScale; }

    FastSprite* getSprite() const { return mSprite; }
    const Vector2<float>& getScale() const { return mScale; }
    void setScale(const Vector2<float>& scale) { mScale = scale; }
    // The sprite's own colour, which the widget's colour tints at each drawing.
    void setSpriteColor(const Color& color) { mSpriteColor = color; }
    const Color& getSpriteColor() const { return mSpriteColor; }

private:
    FastSprite* mSprite;
    bool mOwnsSprite;
    Vector2<float> mScale = Vector2<float>(1.0f, 1.0f);
    // Kept apart from the sprite, whose colour is overwritten by every drawing: tinting the
    // drawn colour again would darken a tinted sprite frame after frame.
    Color mSpriteColor = Color(255, 255, 255, 255);
};

}  // namespace TK
