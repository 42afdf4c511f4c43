/*
 * Keeps a chip's layers of behaviors as an owned stack, with an idle clock for each, looked up by
 * the behavior's address. Hits take layers from the back of the list and may put them back, while
 * drawing, updating and idle actions walk from the bottom up. The clocks live in a map beside the
 * list, so code that deletes a behavior must drop its entry too; a missing entry counts as zero.
 */
#include "BehaviorsGroup.h"

#include <memory>

#include "GameField.h"
#include "LuaScript2.h"

BehaviorsGroup::~BehaviorsGroup() { deleteAll(); }

void BehaviorsGroup::add(Behavior* behavior) {
    mTimers[behavior] = 0.0f;
    ObjectsGroup<Behavior>::add(behavior);
}

void BehaviorsGroup::clear() {
    mTimers.clear();
    deleteAll();
}

void BehaviorsGroup::assign(const BehaviorsGroup& other) {
    clear();
    for (const Behavior* behavior : other.mObjects) {
        Behavior* copy = new Behavior(*behavior);
        mObjects.push_back(copy);
        // Timers are keyed by address, so the source's time is looked up under the old pointer and
        // stored under the copy's.
        auto timer = other.mTimers.find(behavior);
        if (timer != other.mTimers.end())
            mTimers[copy] = timer->second;
    }
}

void BehaviorsGroup::load(TK::LuaScript2& lua, const std::string& suffix) {
    for (auto it = lua.begin(); it != lua.end(); ++it) {
        if (!lua.openCurrentTable())
            continue;
        // No timer entry is made here; the first runIdleActions creates it at 0 through the map's
        // operator[].
        if (Behavior* behavior = loadBehavior(lua, suffix))
            mObjects.push_back(behavior);
        lua.closeTable();
    }
}

BehaviorKey BehaviorsGroup::popTopBehavior(GameField* field, Chip* chip, bool force) {
    if (mObjects.empty())
        return {};
    Behavior* behavior = mObjects.back();
    // The layer leaves the list before its destroy actions run, so during them the group holds
    // only the other layers.
    mObjects.pop_back();
    // The call stands left of the || so that a forced hit still runs the actions; force only
    // overrides their refusal.
    if (behavior->runDestroyActions(field, chip) || force) {
        // The key is read from the behavior before the delete. The timer goes too, or a behavior
        // later loaded at the same address would start with the old time.
        const BehaviorKey key = makeBehaviorKey(behavior);
        mTimers.erase(behavior);
        delete behavior;
        return key;
    }
    mObjects.push_back(behavior);
    return {};
}

void BehaviorsGroup::runIdleActions(GameField* field, Chip* chip, float dt) {
    bool result = true;
    // By index: an idle action may change this group while it runs.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        Behavior* behavior = mObjects[i];
        // The actions get a pointer to this map entry, so they can change the clock that the next
        // frame adds to.
        float& timer = mTimers[behavior];
        timer += dt;
        // The call stands left of the && so that a false answer from one layer does not skip the
        // layers above it.
        result = behavior->runIdleActions(field, chip, &timer) && result;
    }
    // Destruction waits until the loop is over, because it can take layers out of the list being
    // walked.
    if (!result && field)
        field->destroyChip(chip, true, true);
}

void BehaviorsGroup::update(Chip* chip, float dt) {
    for (size_t i = 0; i < mObjects.size(); ++i)
        mObjects[i]->update(chip, dt);
}

bool BehaviorsGroup::canFall() const {
    for (const Behavior* behavior : mObjects)
        if (!behavior->CanFalling)
            return false;
    return true;
}

bool BehaviorsGroup::canIterateWithGroup() const {
    for (const Behavior* behavior : mObjects)
        if (!behavior->CanIterateWithGroup)
            return false;
    return true;
}

// Both conditions must hold on the same layer: a cross (14) fails the type test, and a bomb (10)
// with CanIterateWithGroup off fails the other.
bool BehaviorsGroup::hasMatchableBehavior() const {
    for (const Behavior* behavior : mObjects)
        if (behavior->CanIterateWithGroup &&
            (behavior->type == BT_SIMPLE || (behavior->type >= BT_BOMB && behavior->type <= BT_WAVE_HOR)))
            return true;
    return false;
}

Behavior* BehaviorsGroup::findByType(int32_t type) const {
    for (Behavior* behavior : mObjects)
        if (behavior->type == type)
            return behavior;
    return nullptr;
}

int BehaviorsGroup::countLevelGoals() const {
    int count = 0;
    for (const Behavior* behavior : mObjects)
        count += behavior->LevelGoal ? 1 : 0;
    return count;
}

bool BehaviorsGroup::hasInGroupDrawables() const {
    for (const Behavior* behavior : mObjects)
        if (!behavior->InGroupDrawables.empty())
            return true;
    return false;
}

std::vector<int32_t> BehaviorsGroup::types() const {
    std::vector<int32_t> result;
    result.reserve(mObjects.size());
    for (const Behavior* behavior : mObjects)
        result.push_back(behavior->type);
    return result;
}

float BehaviorsGroup::getIdleTimer(const Behavior* behavior) const {
    // Uses find, not operator[], so that asking for an unknown behavior adds no entry.
    auto it = mTimers.find(behavior);
    return it == mTimers.end() ? 0.0f : it->second;
}

void BehaviorsGroup::draw(GameFieldRenderer* renderer, GameField* field, Chip* chip, float x, float y) {
    for (size_t i = 0; i < mObjects.size(); ++i)
        mObjects[i]->draw(renderer, field, chip, x, y);
}

void BehaviorsGroup::playSceneMarker(const std::string& name) {
    for (Behavior* behavior : mObjects)
        behavior->playSceneMarker(name);
}
