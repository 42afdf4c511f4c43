#include "GameFieldRenderer.h"

#include "Drawable.h"
#include "GameField.h"
#include "game_level/EffectList.h"

GameFieldRenderer::GameFieldRenderer(GameField* field) : mField(field), mEffects(std::make_unique<EffectList>()) {}

GameFieldRenderer::~GameFieldRenderer() = default;

void GameFieldRenderer::resetLevel() { mEffects->clear(); }

void GameFieldRenderer::updateDistortion(float dt) { mEffects->update(dt); }

void GameFieldRenderer::render() { mEffects->draw(); }

void GameFieldRenderer::setFieldOffset(const TK::Point& point) {
    const float cellSize = mField ? static_cast<float>(mField->getCellSize()) : 0.0f;
    mOrigin = TK::Vector2<float>(static_cast<float>(point.x), static_cast<float>(point.y) + cellSize);
}

void GameFieldRenderer::queueDrawable(Drawable* drawable, float x, float y) {
    if (drawable)
        drawable->draw(x, y);
}
