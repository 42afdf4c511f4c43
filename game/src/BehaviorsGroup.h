#pragma once
// A chip's behaviors in order (the last one is the top layer, removed first by a hit), with an
// idle timer per behavior.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Behavior.h"
#include "ObjectsGroup.h"

class BehaviorsGroup : public ObjectsGroup<Behavior> {
public:
    BehaviorsGroup() = default;
    BehaviorsGroup(const BehaviorsGroup& other) : ObjectsGroup<Behavior>() { assign(other); }
    BehaviorsGroup& operator=(const BehaviorsGroup& other) {
        if (this != &other)
            assign(other);
        return *this;
    }
    ~BehaviorsGroup() override;

    // Appends with its idle timer at 0.
    void add(Behavior* behavior) override;
    // Deletes every behavior and forgets the timers.
    void clear() override;

    // Reads the list table the script is positioned on; each element a behavior table.
    void load(TK::LuaScript2& lua, const std::string& suffix);

    // One hit: takes the top behavior out and runs its destroy actions. When they agree, or force
    // is set, the behavior is deleted and its key returned; otherwise it goes back on top and the
    // key is {0, 0}. An empty group answers {0, 0}.
    BehaviorKey popTopBehavior(GameField* field, Chip* chip, bool force);

    // Adds dt to every behavior's idle timer and runs its idle actions; when one of them answers
    // false the board destroys the chip with a forced hit that also hits the neighbours.
    void runIdleActions(GameField* field, Chip* chip, float dt);
    void update(Chip* chip, float dt);
    // Draws every behavior in order (Behavior::draw).
    virtual void draw(GameFieldRenderer* renderer, GameField* field, Chip* chip, float x, float y);
    // Every behavior plays the marker on the scenes of its idle look.
    void playSceneMarker(const std::string& name);

    // True when every behavior allows it (also for an empty group).
    bool canFall() const;
    bool canIterateWithGroup() const;
    // Some behavior can be grouped and is Simple or of types 10 to 13.
    bool hasMatchableBehavior() const;
    Behavior* findByType(int32_t type) const;
    bool hasType(int32_t type) const { return findByType(type) != nullptr; }
    int countLevelGoals() const;
    bool hasInGroupDrawables() const;
    Behavior* top() const { return mObjects.empty() ? nullptr : mObjects.back(); }
    // The type numbers in order, bottom first.
    std::vector<int32_t> types() const;

    float getIdleTimer(const Behavior* behavior) const;

private:
    void assign(const BehaviorsGroup& other);

    std::map<const Behavior*, float> mTimers;
};
