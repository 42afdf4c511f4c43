#include "Action.h"

bool ActionsGroup::run(GameField* field, Chip* chip, float* timer) {
    bool result = true;
    // By index: an action may add actions to lists while it runs.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        Action* action = mObjects[i];
        if (action->getPeriod() <= 0.0f) {
            result = action->execute(field, chip) && result;
        } else if (timer && *timer > action->getPeriod()) {
            result = action->execute(field, chip) && result;
            *timer = 0.0f;
        }
    }
    return result;
}
