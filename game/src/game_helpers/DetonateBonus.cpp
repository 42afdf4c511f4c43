/*
 * Sets off every bonus chip on the board, one after another. Activation locks input, act sends a
 * marking scene from the board's centre to each bonus chip, and a delayed DetonateTask then does
 * the destroying. The task looks for the next chip afresh each time the board is quiet, and gives
 * input back once the search finds nothing.
 */
#include "game_helpers/DetonateBonus.h"

#include "Behavior.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "TaskManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_level/EffectList.h"
#include "game_level/GameLevel.h"

namespace {

constexpr const char* kDetonateScene = "bonus_detonate_effect_xml";

// Calls visit for each live bonus chip until it returns false, so a caller that needs only the
// first chip can stop there.
template <class Visit>
void forEachBonusChip(GameField* board, Visit visit) {
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
        Chip* chip = chips->getChip(i);
        if (!chip->destroyed && DetonateBonus::isBonusChip(chip) && !visit(chip))
            return;
    }
}

}  // namespace

DetonateBonus::DetonateBonus() : mDetonateScene(AE::loadScene(kDetonateScene)) {}

DetonateBonus::~DetonateBonus() { delete mDetonateScene; }

bool DetonateBonus::isBonusChip(const Chip* chip) {
    // Relies on the bonus types being numbered without gaps: a type inserted between these two
    // would count as a bonus chip as well.
    for (int32_t type = BT_BOMB; type <= BT_SUPER_STAR; ++type)
        if (chip->hasBehaviorType(type))
            return true;
    return false;
}

bool DetonateBonus::canActivate() const {
    bool found = false;
    forEachBonusChip(field(), [&found](Chip*) {
        found = true;
        return false;
    });
    return found;
}

void DetonateBonus::activate() {
    announce();
    if (owner())
        owner()->setEnabled(false);
    if (GameLevel* l = level())
        l->lockInput();
    Bonus::activate();
}

void DetonateBonus::act() {
    GameField* board = field();
    if (!board)
        return;
    const float s = static_cast<float>(board->getCellSize());
    const TK::Vector2<float> centre(static_cast<float>(board->getGridWidth()) * s * 0.5f,
                                    static_cast<float>(board->getRowCount()) * s * 0.5f);
    EffectList* effects = board->getEffectList();
    if (effects && mDetonateScene)
        forEachBonusChip(board, [&](Chip* chip) {
            // Each effect gets its own clone; the loaded scene stays with this object, which
            // deletes it.
            effects->add(new ChipSceneEffect(centre, kMarkFlight, mDetonateScene->clone(nullptr), chip, kLayer));
            return true;
        });
    // The delay is longer than the marks' flight, 1.0 against 0.7 seconds, so the marks arrive
    // before the first chip goes off.
    board->getTaskManager()->add(new DetonateTask(board, kTaskDelay));
}

DetonateTask::DetonateTask(GameField* field, float delay) : Task(delay), mField(field) {
    // The task itself waits for chips to fall and settle, so it must not stop the board while it
    // is in the list.
    freezesBoard = false;
    holdsBoard = false;
}

bool DetonateTask::detonateNext(GameField* field) {
    Chip* next = nullptr;
    forEachBonusChip(field, [&next](Chip* chip) {
        next = chip;
        return false;
    });
    if (!next)
        return false;
    field->destroyChip(next, true, false);
    return true;
}

bool DetonateTask::run(float) {
    if (!mField)
        return true;
    if (mField->hasFallingChips() || mField->isSettling())
        return false;
    // Returning false keeps the task alive after each detonation, so chips created by that
    // explosion are found in a later frame.
    if (detonateNext(mField))
        return false;
    UnlockerTask::giveInputBack(mField);
    return true;
}
