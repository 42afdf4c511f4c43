#pragma once
// One visual piece of a chip's look or of a board effect, the group of them a behavior shows in
// one state, and the reader of drawable entries from the chip-prototype file.
//
// Every frame a behavior shows one group and hides the others (setVisible); a drawable notices the
// frame on which it becomes visible through wasVisible (animated sprites restart there when
// restartOnShow is set, particle effects always do). Drawing goes through the board renderer's
// draw queue, which later calls draw (x, y) with the chip's top-left pixel.
#include <string>

#include "ObjectsGroup.h"

class Chip;
class GameFieldRenderer;

namespace TK {
class LuaScript2;
}

class Drawable {
public:
    Drawable() = default;
    virtual ~Drawable() = default;

    // Draws at a screen pixel position (the top-left corner of the chip's square).
    virtual void draw(float /*x*/, float /*y*/) {}
    virtual Drawable* clone() const = 0;
    // False once there is nothing more to show (a finished particle effect); the board then drops
    // its effect entry.
    virtual bool isAlive() const { return true; }
    virtual void update(float /*dt*/) {}

    // wasVisible takes the old value, then visible the new one.
    void setVisible(bool visible) {
        mWasVisible = mVisible;
        mVisible = visible;
    }
    bool isVisible() const { return mVisible; }
    bool wasVisible() const { return mWasVisible; }
    // The visibility changed at the last setVisible.
    bool visibilityChanged() const { return mVisible != mWasVisible; }
    void setAlpha(float alpha) { mAlpha = alpha < 1.0f ? alpha : 1.0f; }
    float getAlpha() const { return mAlpha; }
    int getLayer() const { return mLayer; }
    void setLayer(int layer) { mLayer = layer; }
    bool getRestartOnShow() const { return mRestartOnShow; }
    void setRestartOnShow(bool restart) { mRestartOnShow = restart; }

    // The cell size in pixels of the board being played; sprite drawables are drawn that big.
    // The board sets it when it reads its parameters.
    static void setCellSize(int pixels) { sCellSize = pixels; }
    static int getCellSize() { return sCellSize; }

protected:
    // Copies layer and restartOnShow; visibility and alpha start at their defaults.
    void copySettings(const Drawable& other) {
        mLayer = other.mLayer;
        mRestartOnShow = other.mRestartOnShow;
    }

    bool mVisible = false;
    bool mWasVisible = false;
    int mLayer = 0;
    bool mRestartOnShow = true;
    float mAlpha = 1.0f;

private:
    static inline int sCellSize = 43;
};

class DrawablesGroup : public ObjectsGroup<Drawable> {
public:
    DrawablesGroup() = default;
    DrawablesGroup(const DrawablesGroup& other) : ObjectsGroup<Drawable>() { cloneFrom(other); }
    DrawablesGroup& operator=(const DrawablesGroup& other) {
        if (this != &other)
            cloneFrom(other);
        return *this;
    }
    ~DrawablesGroup() override { deleteAll(); }
    void clear() override { deleteAll(); }

    // Hands every drawable, in order, to the renderer's draw queue at (x, y) with its layer.
    virtual void draw(GameFieldRenderer* renderer, Chip* chip, float x, float y);

    void setVisible(bool visible);
    void setAlpha(float alpha);
    void setRestartOnShow(bool restart);
    void update(float dt);
};

// Reads the list table the script is positioned on; each element a drawable entry. Entries that
// give no drawable are dropped.
void loadDrawableList(DrawablesGroup& group, TK::LuaScript2& lua, const std::string& suffix);
// Reads the entry the script is positioned on: {type, resource key, name, layer, no-suffix flag}.
Drawable* readDrawableEntry(TK::LuaScript2& lua, const std::string& suffix);
// "Sprite", "AnimSprite", "ParticleFX" or "Scene"; null for any other type, and (with an "ERROR:"
// line) when the resource it names cannot be found. Null, quietly, when there is no sprite manager
// (or no particle system, for an effect): nothing could show the drawable.
Drawable* createDrawable(const std::string& type, const std::string& key, const std::string& name,
                         const std::string& suffix, int layer);
