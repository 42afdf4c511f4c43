#pragma once
// Draws a board.
//
// Stand-in: only what the board's rules call is here (the board origin on screen, the per-level
// reset, the explosion distortion and the crack effect, as overridable notifications that do
// nothing). Drawing, the distortion pass and the effects themselves come with the renderer.
#include <memory>
#include <string>

#include "Point.h"
#include "Vector2.h"

class Drawable;
class EffectList;
class GameField;

class GameFieldRenderer {
public:
    explicit GameFieldRenderer(GameField* field);
    virtual ~GameFieldRenderer();

    // The field effects over the board; the renderer owns the list and every effect in it, clears
    // it when a level is loaded, updates it in updateDistortion and draws it after the board.
    EffectList* getEffectList() const { return mEffects.get(); }
    // The per-frame update.
    virtual void updateDistortion(float dt);
    virtual void render();

    // The board is drawn at the point shifted down by one cell.
    void setFieldOffset(const TK::Point& point);
    const TK::Vector2<float>& getOrigin() const { return mOrigin; }

    // A level was loaded into the board: forget the deferred draws and per-level state.
    virtual void resetLevel();
    // An explosion distortion at a board pixel position.
    virtual void addDistortion(const TK::Vector2<float>& /*position*/, const TK::Vector2<float>& /*size*/,
                               float /*duration*/, int /*strategy*/) {}
    // The crack effect of a reinforced cell at its board pixel position (top-left).
    virtual void addCrackEffect(const TK::Point& /*position*/) {}
    // A chip's or an effect's drawable to draw at a screen pixel position with its layer. The
    // stand-in draws it at once.
    virtual void queueDrawable(Drawable* drawable, float x, float y);
    // A scene effect (scene resource key) at a board pixel position, started after the delay at
    // its marker "init"; the effect list keeps effects sorted by layer, highest first.
    virtual void addSceneEffect(const std::string& /*sceneKey*/, const TK::Vector2<float>& /*position*/,
                                int /*layer*/, float /*delay*/) {}

protected:
    GameField* mField;
    TK::Vector2<float> mOrigin;
    std::unique_ptr<EffectList> mEffects;
};
