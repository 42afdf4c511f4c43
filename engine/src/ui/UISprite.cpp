/*
 * Draws a sprite as a widget. The sprite's size and colour are copied when the widget is built,
 * and each drawing writes the tinted colour, clipping, scale and place into the sprite before
 * rendering it.
 */
#include "ui/UISprite.h"

#include <algorithm>

#include "FastSprite.h"
#include "SpriteManager.h"
#include "ui/UIManager.h"

namespace TK {

UISprite::UISprite(const std::string& name, FastSprite* sprite, UIWidget* parent, bool ownsSprite)
    : UIWidget(name, parent), mSprite(sprite), mOwnsSprite(ownsSprite) {
    if (mSprite) {
        mSize = mSprite->getSize();
        mSpriteColor = mSprite->getColor();
    }
}

UISprite::~UISprite() {
    // If the sprite manager no longer exists, the sprite is left alone.
    if (mOwnsSprite && mSprite)
        if (SpriteManager<FastSprite>* sprites = SpriteManager<FastSprite>::instancePointer())
            sprites->destroySprite(mSprite);
    mSprite = nullptr;
}

Vector2<float> UISprite::getSize() { return Vector2<float>(mSize.x * mScale.x, mSize.y * mScale.y); }

void UISprite::load(LuaScript2& script) {
    UIManager* manager = UIManager::getInstance();
    manager->loadWidgetProperties(this, script);
    manager->loadSpriteProperties(this, script);
}

void UISprite::render() {
    if (!mSprite)
        return;
    const Color& own = mSpriteColor;
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // A sprite red of 0.5 under a widget red of 0.5 is drawn as 0.25. Alpha comes from the widget
    // alone.
    mSprite->setColor(Color(unit(own.getRedFloat() * mColor.getRedFloat()),
                            unit(own.getGreenFloat() * mColor.getGreenFloat()),
                            unit(own.getBlueFloat() * mColor.getBlueFloat()),
                            unit(mColor.getAlphaFloat() * mTransparency)));
    mSprite->setClipEnabled(mClipping);
    if (mClipping)
        mSprite->setClipRect(mClipRect);
    // The sprite's own position acts as an offset; without putting it back it would grow with
    // every drawing.
    const Vector2<float> place = mSprite->getPosition();
    mSprite->setPosition(place + getAbsolutePosition());
    mSprite->setScale(mScale);
    mSprite->render();
    mSprite->setPosition(place);
}

}  // namespace TK
