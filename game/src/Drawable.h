#pragma once
// One visual piece of a chip's look or of a board effect.
//
// Stand-in: only the base that the board and the behaviors handle is here (visibility, layer,
// update, whether it is still alive, cloning). The sprite, animated sprite, particle and scene
// drawables, their reader and their drawing come with the drawable classes; until then behaviors
// read from files carry no drawables, and tests add their own Drawable subclasses.
#include "ObjectsGroup.h"

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual Drawable* clone() const = 0;
    virtual void update(float /*dt*/) {}
    // False once a one-shot effect has finished; the board then drops its effect entry.
    virtual bool isAlive() const { return true; }

    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    int getLayer() const { return mLayer; }
    void setLayer(int layer) { mLayer = layer; }
    bool getRestartOnShow() const { return mRestartOnShow; }
    void setRestartOnShow(bool restart) { mRestartOnShow = restart; }

protected:
    bool mVisible = false;
    int mLayer = 0;
    bool mRestartOnShow = true;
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

    void setVisible(bool visible) {
        for (Drawable* drawable : mObjects)
            drawable->setVisible(visible);
    }
    void setRestartOnShow(bool restart) {
        for (Drawable* drawable : mObjects)
            drawable->setRestartOnShow(restart);
    }
    void update(float dt) {
        for (Drawable* drawable : mObjects)
            drawable->update(dt);
    }
};
