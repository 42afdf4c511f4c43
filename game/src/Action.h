#pragma once
// What a behavior does when it is destroyed or while its chip is idle.
//
// Stand-in: only the base that the board and the behavior groups run is here. The concrete
// actions (explosions, waves, storms, ...), their factory from action strings and the tasks they
// queue come with the action classes; until then behaviors read from files carry no actions, and
// tests add their own Action subclasses.
#include "ObjectsGroup.h"

class Chip;
class GameField;

class Action {
public:
    virtual ~Action() = default;
    virtual Action* clone() const = 0;
    // Runs the action on the chip. On the destroy path false refuses the destruction; on the idle
    // path false asks the board to destroy the chip.
    virtual bool execute(GameField* field, Chip* chip) = 0;

    // 0 or below: runs every time the list runs; above 0: runs when the idle timer passed it.
    float getPeriod() const { return mPeriod; }
    void setPeriod(float period) { mPeriod = period; }

protected:
    float mPeriod = -1.0f;
};

class ActionsGroup : public ObjectsGroup<Action> {
public:
    ActionsGroup() = default;
    ActionsGroup(const ActionsGroup& other) : ObjectsGroup<Action>() { cloneFrom(other); }
    ActionsGroup& operator=(const ActionsGroup& other) {
        if (this != &other)
            cloneFrom(other);
        return *this;
    }
    ~ActionsGroup() override { deleteAll(); }
    void clear() override { deleteAll(); }

    // Runs every action in order and answers the AND of their answers. Periodic actions run only
    // with a timer that is above their period, and then restart the timer from 0; without a timer
    // they never run. Every action is visited even after one answered false.
    virtual bool run(GameField* field, Chip* chip, float* timer);
};
