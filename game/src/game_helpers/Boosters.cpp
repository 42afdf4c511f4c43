/*
 * Carries out the strikes of the comet, lightning and arrow boosters. Each activate announces the
 * booster and holds the board before passing on to Bonus::activate, while act does the strike. An
 * act works out the whole strike at once: it queues chip destructions with growing delays and adds
 * effects whose start times follow the same steps. It then adds an UnlockerTask, which ends the
 * hold.
 */
#include "game_helpers/Boosters.h"

#include <algorithm>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "GameStateManager.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "TaskManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "game_level/EffectList.h"
#include "game_level/GameLevel.h"

namespace {

constexpr const char* kCometSound = "comet_bonus_sound";
constexpr const char* kLightSound = "light_bonus_sound";
constexpr const char* kArrowScene = "bonus_arrow_effect_xml";

TK::ParticleFX* newParticles(const char* name) {
    TK::ParticleSystem* particles = TK::ParticleSystem::instancePointer();
    return particles ? particles->createParticleFX(name, false) : nullptr;
}

// The state manager's answer wins when there is one, and the level's own orientation is only the
// fallback. With neither, the landscape timing is used.
bool portrait(const GameLevel* level) {
    if (GameStateManager* states = GameStateManager::instancePointer())
        return states->getPortrait() == 1;
    return level && level->isPortrait();
}

bool hasAny(const Chip* chip, std::initializer_list<int32_t> types) {
    for (int32_t type : types)
        if (chip->hasBehaviorType(type))
            return true;
    return false;
}

// The chip is one a goal of those kinds counts (walls, strong walls, chips to raise).
bool isGoalChip(const Chip* chip, int32_t goal1, int32_t goal2) {
    // Goal kind 2 is missing here because it depends on the cell's solidity, not on the chip;
    // isGoalColumn and classify test it themselves.
    return (hasGoalKind(goal1, goal2, 1) && hasAny(chip, {BT_WALL, BT_DWALL, BT_CWALL})) ||
           (hasGoalKind(goal1, goal2, 5) && chip->hasBehaviorType(BT_STRONG_WALL)) ||
           (hasGoalKind(goal1, goal2, 6) && chip->hasBehaviorType(BT_CHIP_UP));
}

}  // namespace

// --- comet ---

CometBonus::CometBonus(int32_t goal1, int32_t goal2) : mGoal1(goal1), mGoal2(goal2) { boosterSound(kCometSound); }

// The hold taken here lasts until the UnlockerTask from act has run, so a path through act that
// skipped the task would leave the board held. The lightning and the arrow follow the same
// pattern.
void CometBonus::activate() {
    announce();
    holdBoard();
    Bonus::activate();
}

bool CometBonus::isGoalColumn(int x) const {
    GameField* board = field();
    if (!board)
        return false;
    // Row 0 lies outside the played rows, so nothing in it can make a column a goal column.
    for (int y = 1; y < board->getRowCount(); ++y) {
        const Cell* cell = board->getCell(x, y);
        if (!cell)
            continue;
        // A cell of solidity 2 counts for this goal, a cell of solidity 1 does not.
        if (hasGoalKind(mGoal1, mGoal2, 2) && cell->solidity > 1)
            return true;
        if (cell->chip && !cell->chip->destroyed && isGoalChip(cell->chip, mGoal1, mGoal2))
            return true;
    }
    return false;
}

std::vector<int> CometBonus::chooseColumns() const {
    std::vector<int> chosen;
    GameField* board = field();
    if (!board)
        return chosen;
    const int width = board->getGridWidth();
    std::vector<int> goalColumns;
    for (int x = 0; x < width; ++x)
        if (isGoalColumn(x))
            goalColumns.push_back(x);
    // One goal column is certain to be struck when there is any. With goal columns 2 and 5, a
    // random value of 7 gives index 1 and picks column 5; column 2 stays in the draw below and may
    // still come up.
    if (!goalColumns.empty())
        chosen.push_back(goalColumns[static_cast<size_t>(TK::rand()) % goalColumns.size()]);
    // The rest at random among the columns that have a cell, so that a narrow board (fewer than
    // three such columns) does not search for ever: the search stops when none is left.
    std::vector<int> open;
    for (int x = 0; x < width; ++x) {
        if (std::find(chosen.begin(), chosen.end(), x) != chosen.end())
            continue;
        for (int y = 1; y < board->getRowCount(); ++y)
            if (board->getSolidity(x, y) >= 1) {
                open.push_back(x);
                break;
            }
    }
    while (chosen.size() < 3 && !open.empty()) {
        const size_t pick = static_cast<size_t>(TK::rand()) % open.size();
        chosen.push_back(open[pick]);
        // Removing the drawn column keeps the three distinct and makes the loop end when the
        // columns run out.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // act delays each meteor by its place in this list, so sorting makes them fall from left to
    // right.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void CometBonus::act() {
    GameField* board = field();
    if (!board)
        return;
    const std::vector<int> columns = chooseColumns();
    const int rows = board->getRowCount();
    const float s = static_cast<float>(board->getCellSize());
    const float n = static_cast<float>(rows);
    const bool upright = portrait(level());
    // A meteor takes 0.125 per row. Upright it flies from row -n to row 2n, which is 3n rows;
    // otherwise from row -2 to row n + 2, which is n + 4 rows. With 8 rows that is 3.0 or 1.5.
    const float flight = upright ? 3.0f * n * 0.125f : (n + 4.0f) * 0.125f;
    const float soundOffset = upright ? n * 0.125f : 0.25f;
    const float startRow = upright ? -n : -2.0f;
    const float endRow = upright ? 2.0f * n : n + 2.0f;
    EffectList* effects = board ? board->getEffectList() : nullptr;
    const int sound = boosterSound(kCometSound);
    for (size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        const float k = static_cast<float>(i + 1);
        for (int y = 0; y < rows; ++y) {
            const Cell* cell = board->getCell(c, y);
            if (!cell || !cell->chip)
                continue;
            // The first term is the time the meteor needs to reach row 0: n rows upright, 2 rows
            // (0.25) otherwise. With 8 rows, the first meteor hits row 4 at 1.0 + 0.3 + 0.5 = 1.8
            // upright and at 0.3 + 0.5 + 0.25 = 1.05 otherwise. Changing the start row or the
            // speed means changing this too.
            const float delay = upright ? n * 0.125f + k * 0.3f + static_cast<float>(y) * 0.125f
                                        : k * 0.3f + static_cast<float>(y) * 0.125f + 0.25f;
            board->queueDestroyChipInCell(delay, c, y);
        }
        // The chips are already queued at this point, so a board without an effect list is still
        // struck, only without sound or meteors.
        if (!effects)
            continue;
        effects->add(new SoundEffect(sound, soundOffset + k * 0.3f));
        const float x = (static_cast<float>(c) + 0.5f) * s;
        effects->add(new FlyingEffect(newParticles("meteorite_fx"), {x, startRow * s}, {x, endRow * s}, flight, k * 0.3f,
                                      kLayer));
    }
    board->getTaskManager()->add(new UnlockerTask(board, flight));
}

// --- lightning ---

LightBonus::LightBonus() { boosterSound(kLightSound); }

void LightBonus::activate() {
    announce();
    holdBoard();
    Bonus::activate();
}

void LightBonus::act() {
    GameField* board = field();
    if (!board)
        return;
    const int width = board->getGridWidth();
    // With 9 columns the middle is 4 and the two arms cover 0 to 8. With 8 columns the middle is
    // also 4, and the right arm's last step asks for column 8, so hasChip relies on getCell giving
    // null there.
    const int m = width / 2;
    const float s = static_cast<float>(board->getCellSize());
    EffectList* effects = board ? board->getEffectList() : nullptr;
    const int sound = boosterSound(kLightSound);
    const auto hasChip = [board](int x, int y) {
        const Cell* cell = board->getCell(x, y);
        return cell && cell->chip;
    };
    for (int y = 1; y < board->getRowCount(); y += 2) {
        const float rowDelay = static_cast<float>(y) * 0.125f;
        for (int i = 0; i <= m; ++i) {
            // The strike moves outward at 0.05 per column: with the middle at 4, row 3 is hit in
            // columns 2 and 6 at 0.375 + 0.1 = 0.475.
            const float delay = rowDelay + static_cast<float>(i) * 0.05f;
            if (hasChip(m - i, y))
                board->queueDestroyChipInCell(delay, m - i, y);
            // At i = 0 both arms are the middle column, which must not be queued twice.
            if (i != 0 && hasChip(m + i, y))
                board->queueDestroyChipInCell(delay, m + i, y);
        }
        if (!effects)
            continue;
        const TK::Vector2<float> from((static_cast<float>(m) + 0.5f) * s, (static_cast<float>(y) + 0.5f) * s);
        // The same 0.05 per column as the destruction delays, so the bolts keep pace with the
        // vanishing chips.
        const float flight = static_cast<float>(m) * 0.05f;
        effects->add(new FlyingEffect(newParticles("light_fx"), from, {0.0f, from.y}, flight, rowDelay, kLayer));
        effects->add(new FlyingEffect(newParticles("light_fx"), from, {static_cast<float>(width - 1) * s, from.y},
                                      flight, rowDelay, kLayer));
        effects->add(new SoundEffect(sound, rowDelay));
    }
    board->getTaskManager()->add(new UnlockerTask(board, static_cast<float>(m) * 0.05f + 0.125f));
}

// --- arrow ---

ArrowBonus::ArrowBonus(int32_t goal1, int32_t goal2)
    : mGoal1(goal1), mGoal2(goal2), mArrowScene(AE::loadScene(kArrowScene)) {}

// The loaded scene is only a template: act gives each arrow its own clone, and this original stays
// with the booster.
ArrowBonus::~ArrowBonus() { delete mArrowScene; }

void ArrowBonus::activate() {
    announce();
    holdBoard();
    Bonus::activate();
}

ArrowBonus::Targets ArrowBonus::classify() const {
    Targets targets;
    GameField* board = field();
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    // Without a chip manager the loop does not run and both lists stay empty.
    for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
        Chip* chip = chips->getChip(i);
        if (chip->destroyed)
            continue;
        bool priority = isGoalChip(chip, mGoal1, mGoal2);
        // With goal kind 2 a chip becomes a target for the reinforced cell it stands on, except
        // for the two kinds excluded here.
        if (!priority && hasGoalKind(mGoal1, mGoal2, 2)) {
            const Cell* cell = board->getCellAt(chip->position);
            priority = cell && cell->solidity >= 2 && !hasAny(chip, {BT_CHIP_UP, BT_FALLING_LEVEL_GOAL});
        }
        if (priority)
            targets.priority.push_back(chip);
        else if (!hasAny(chip, {BT_FALLING_LEVEL_GOAL, BT_CHIP_UP, BT_CHIP_GENERATOR}))
            targets.ordinary.push_back(chip);
    }
    return targets;
}

// The lists are taken by value, so drawn chips are erased from a copy and cannot be drawn twice.
// With 3 priority and 10 ordinary chips, all 3 priority ones are taken first and then 2 ordinary
// ones.
std::vector<Chip*> ArrowBonus::pick(Targets targets) {
    std::vector<Chip*> picked;
    for (std::vector<Chip*>* list : {&targets.priority, &targets.ordinary})
        while (picked.size() < kMaxTargets && !list->empty()) {
            const size_t index = static_cast<size_t>(TK::rand()) % list->size();
            picked.push_back((*list)[index]);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
        }
    return picked;
}

// The limits belong to the later range: row 2 gives "init_0", row 3 "init_1" and row 6 "init_2".
const char* ArrowBonus::animationFor(float row) {
    if (row < 3.0f)
        return "init_0";
    if (row < 6.0f)
        return "init_1";
    return "init_2";
}

void ArrowBonus::act() {
    GameField* board = field();
    if (!board)
        return;
    const float s = static_cast<float>(board->getCellSize());
    EffectList* effects = board ? board->getEffectList() : nullptr;
    float t = 0.0f;
    for (Chip* chip : pick(classify())) {
        const TK::Vector2<float> at = chip->position;
        // The chip goes 0.6 after its arrow's animation starts, and the next arrow starts 0.3
        // later: five arrows start at 0, 0.3, 0.6, 0.9 and 1.2. The position is in cells, so it is
        // cut to whole numbers here and multiplied by the cell size for the effect.
        board->queueDestroyChipInCell(t + 0.6f, static_cast<int>(at.x), static_cast<int>(at.y));
        if (effects && mArrowScene)
            effects->add(new SceneEffect(kLayer, mArrowScene->clone(nullptr), at * s, t, animationFor(at.y)));
        t += 0.3f;
    }
    // Added even when no chip was picked: t is then 0 and the task gets 0.1, so the hold still
    // ends.
    board->getTaskManager()->add(new UnlockerTask(board, t + 0.1f));
}
