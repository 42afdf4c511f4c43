/*
 * Turns action strings into action objects and runs them on the board. loadActionList passes each
 * list element to createActionByName and adds what is not null to the group that later runs it.
 * Booms and waves work out cells and delays, and queueCellHit turns these into tasks, so chips are
 * hit later and not inside execute. A storm instead takes its chips off their cells at once and
 * gives them to a StormTask, which also switches back on the falling, refill and input that the
 * storm switched off.
 */
#include "Actions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "ActionTasks.h"
#include "Behavior.h"
#include "BoardHost.h"
#include "Cell.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "Random.h"
#include "TaskManager.h"

namespace {

constexpr size_t kMaxCountDigits = 31;
constexpr size_t kMaxEffectField = 127;

// Falling goals, generators and rising chips ignore explosions and waves.
bool ignoresHits(const Chip* chip) {
    return chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL) || chip->hasBehaviorType(BT_CHIP_GENERATOR) ||
           chip->hasBehaviorType(BT_CHIP_UP);
}

bool isStormGoal(const Chip* chip) {
    return chip && chip->behaviors.countLevelGoals() > 0 && !chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL) &&
           !chip->hasBehaviorType(BT_CHIP_UP);
}

void queue(GameField* field, Task* task, float delay) {
    task->delay = delay;
    field->getTaskManager()->add(task);
}

// A run of decimal digits at text[pos]; false when it is longer than allowed or leaves int range.
bool readCount(const std::string& text, size_t& pos, int32_t* out) {
    const size_t start = pos;
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (pos - start >= kMaxCountDigits)
            return false;
        // The cap at INT_MAX + 1 keeps 31 digits from overflowing value, yet is still above
        // INT_MAX, so the check below refuses the number.
        value = std::min<long long>(value * 10 + (text[pos] - '0'), static_cast<long long>(INT_MAX) + 1);
        ++pos;
    }
    if (value > INT_MAX)
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

Action* parseStorm(const std::string& text, const std::string& argument) {
    int32_t goals = 0, others = 0;
    size_t pos = 0;
    // "5,3" gives 5 goals and 3 others, and "5" gives 5 and 0. Text after the second count is
    // ignored.
    bool ok = readCount(argument, pos, &goals);
    if (ok && pos < argument.size()) {
        ++pos;  // the separator, whatever it is
        ok = readCount(argument, pos, &others);
    }
    if (!ok) {
        TK::logf("ERROR: Bad storm counts in action '%s'; the action is dropped", text.c_str());
        return nullptr;
    }
    return new Storm(goals, others);
}

Action* parseShowEffect(const std::string& text, const std::string& argument) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Only the first three comma-separated fields are read: scene key, layer and delay. A missing
    // or empty layer keeps 500 and a missing or empty delay keeps 0.
    while (fields.size() < 3) {
        const size_t comma = argument.find(',', start);
        fields.push_back(argument.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    for (const std::string& field : fields)
        if (field.size() > kMaxEffectField) {
            TK::logf("ERROR: A field of action '%.40s...' is longer than %zu characters; the action is dropped",
                     text.c_str(), kMaxEffectField);
            return nullptr;
        }
    int32_t layer = 500;
    float delay = 0.0f;
    if (fields.size() > 1 && !fields[1].empty()) {
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(fields[1].c_str(), &end, 10);
        if (*end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) {
            TK::logf("ERROR: Bad layer in action '%s'; the action is dropped", text.c_str());
            return nullptr;
        }
        layer = static_cast<int32_t>(value);
    }
    if (fields.size() > 2 && !fields[2].empty()) {
        char* end = nullptr;
        const float value = std::strtof(fields[2].c_str(), &end);
        if (*end != '\0') {
            TK::logf("ERROR: Bad delay in action '%s'; the action is dropped", text.c_str());
            return nullptr;
        }
        delay = value;
    }
    return new ShowEffectAction(fields[0], layer, delay);
}

}  // namespace

// The chip's state is looked at when the hit is queued, not when it lands. A cell whose chip is
// already destroyed counts as empty.
void queueCellHit(GameField* field, Cell* cell, float delay, float base) {
    if (!cell)
        return;
    Chip* chip = cell->chip;
    if (chip && !chip->destroyed) {
        if (ignoresHits(chip))
            return;
        // A resting bonus chip with no other behavior is marked at once, which makes
        // Behavior::draw show its detonate drawables during the wait. The caller's delay is
        // replaced: a boom passes base 0, giving 1.0 s, and a wave that arrives at 0.1 s passes
        // 0.1, giving 1.1 s.
        if (!chip->hasBehaviorType(BT_SIMPLE) && chip->moveState == 0 && chip->behaviors.countLevelGoals() == 0 &&
            chip->behaviors.size() == 1) {
            chip->detonateMark = 1;
            delay = base + 1.0f;
        }
        queue(field, new DestroyChipTask(field, chip), delay);
        return;
    }
    queue(field, new ReduceCellTask(field, cell), delay);
}

// The position counts cells, so truncating it gives the column and row. The super ring adds 12
// cells at distance 2 and the inner loop hits the 8 neighbours, leaving out the chip's own cell.
// Null cells are dropped by queueCellHit.
bool BoomAction::execute(GameField* field, Chip* chip) {
    field->suspend(0.7f);
    const int cx = static_cast<int>(chip->position.x);
    const int cy = static_cast<int>(chip->position.y);
    if (mSuper)
        for (int i = -1; i <= 1; ++i) {
            queueCellHit(field, field->getCell(cx + i, cy - 2), 0.4f, 0.0f);
            queueCellHit(field, field->getCell(cx + i, cy + 2), 0.4f, 0.0f);
            queueCellHit(field, field->getCell(cx - 2, cy + i), 0.4f, 0.0f);
            queueCellHit(field, field->getCell(cx + 2, cy + i), 0.4f, 0.0f);
        }
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            if (i != 0 || j != 0)
                queueCellHit(field, field->getCell(cx + j, cy + i), 0.2f, 0.0f);
    return true;
}

bool WaveAction::execute(GameField* field, Chip* chip) {
    const int width = field->getGridWidth();
    const int rows = field->getRowCount();
    const int steps = std::max(width, rows);
    // Seconds of delay per cell of distance: a board of 8 columns and 10 rows has 10 steps and k =
    // 0.02. Taking the larger side lets an arm cross the board from any cell.
    const float k = 0.2f / static_cast<float>(steps);
    field->suspend(0.2f);
    const TK::Vector2<float> from = chip->position;
    const int c = static_cast<int>(from.x);
    const int r = static_cast<int>(from.y);
    // Passing d as base too makes a detonating chip go off 1 s after the wave reaches it. The
    // effect depends only on the cell's solidity, so it is shown even over a chip that ignores the
    // hit.
    auto hit = [field](int x, int y, float d, int kind) {
        Cell* cell = field->getCell(x, y);
        queueCellHit(field, cell, d, d);
        if (cell && cell->solidity > 0)
            queue(field, new SpawnEffectTask(field, cell, kind), d);
    };
    // Step 0 is the chip's own cell, so the middle line starts at 1, but the two side lines of a
    // super wave start at 0 and take the cells right beside the chip.
    for (int i = 0; i <= steps; ++i) {
        const float dA = k * from.distance(TK::Vector2<float>(static_cast<float>(c + i), static_cast<float>(r + i)));
        const float dB = k * from.distance(TK::Vector2<float>(static_cast<float>(c + i), static_cast<float>(r)));
        const int odd = i % 2;
        if (mMask & WAVE_LEFT) {
            if (i > 0)
                hit(c - i, r, dA, odd);
            if (mSuper) {
                hit(c - i, r + 1, dA, odd);
                hit(c - i, r - 1, dA, odd);
            }
        }
        if (mMask & WAVE_RIGHT) {
            if (i > 0)
                hit(c + i, r, dA, odd);
            if (mSuper) {
                hit(c + i, r + 1, dA, odd);
                hit(c + i, r - 1, dA, odd);
            }
        }
        if (mMask & WAVE_UP) {
            if (i > 0)
                hit(c, r - i, dA, 2 + odd);
            if (mSuper) {
                hit(c + 1, r - i, dA, 2 + odd);
                hit(c - 1, r - i, dA, 2 + odd);
            }
        }
        if (mMask & WAVE_DOWN) {
            if (i > 0)
                hit(c, r + i, dA, 2 + odd);
            if (mSuper) {
                hit(c + 1, r + i, dA, 2 + odd);
                hit(c - 1, r + i, dA, 2 + odd);
            }
        }
        if ((mMask & WAVE_DIAGONALS) && i > 0) {
            hit(c + i, r + i, dB, 4 + odd);
            hit(c - i, r - i, dB, 4 + odd);
            hit(c - i, r + i, dB, 6 + odd);
            hit(c + i, r - i, dB, 6 + odd);
        }
    }
    return true;
}

bool DestroyIfFloorIsReached::execute(GameField* field, Chip* chip) {
    const int c = static_cast<int>(chip->position.x);
    const int r = static_cast<int>(chip->position.y);
    // One solid cell anywhere below in the column is enough to keep the chip; gaps in between do
    // not matter. On the bottom row the loop does not run and the answer is false.
    for (int y = r + 1; y < field->getRowCount(); ++y) {
        const Cell* cell = field->getCell(c, y);
        if (cell && cell->solidity > 0)
            return true;
    }
    field->suspend(1.0f);
    return false;
}

bool AddBehavior::execute(GameField*, Chip* chip) {
    // createBehavior asserts on an unregistered type, so this is tested first. Colour 0 falls back
    // to the first registered prototype of the type when no prototype has that colour.
    if (!isBehaviorRegistered(mType)) {
        TK::logf("ERROR: No chip prototype has a behavior of type %d to add; the chip is destroyed instead", mType);
        return true;
    }
    chip->behaviors.add(createBehavior(mType, 0));
    return true;
}

bool ShakeBackField::execute(GameField* field, Chip*) {
    if (BoardHost* host = field->getHost())
        host->playBackgroundAnimation(mAnimation);
    return true;
}

bool ShowEffectAction::execute(GameField* field, Chip* chip) {
    if (GameFieldRenderer* renderer = field->getRenderer())
        renderer->addSceneEffect(mSceneKey, chip->position * static_cast<float>(field->getCellSize()), mLayer,
                                 mDelay);
    return true;
}

bool Storm::execute(GameField* field, Chip* chip) {
    field->suspend(2.2f);
    if (BoardHost* host = field->getHost())
        host->lockInput();
    // StormTask undoes these switches and the input lock when it ends, so the task must be queued
    // even when no chip is taken.
    field->setFallingEnabled(false);
    field->setRefillEnabled(false);

    std::vector<Cell*> tiles, others;
    for (int x = 0; x < field->getGridWidth(); ++x)
        for (int y = 0; y < field->getRowCount(); ++y) {
            Cell* cell = field->getCell(x, y);
            if (!cell)
                continue;
            // A reinforced cell with a goal chip is listed twice, so one storm can take the chip
            // on the first pick and a tile on the second.
            if (cell->solidity > 1)
                tiles.push_back(cell);
            if (isStormGoal(cell->chip))
                tiles.push_back(cell);
            else if (cell->chip)
                others.push_back(cell);
        }

    std::vector<StormTask::Entry> entries;
    auto take = [&entries](Chip* taken) {
        StormTask::Entry entry;
        entry.chip = taken;
        entry.start = taken->position;
        entry.generation = taken->generation;
        entries.push_back(entry);
    };

    // Goals and tiles. A cell that is neither a goal of another chip nor reinforced can never be
    // used: the pass ends once only such cells are left.
    auto usableTile = [chip](const Cell* cell) {
        return (cell->chip && cell->chip != chip && isStormGoal(cell->chip)) || cell->solidity >= 2;
    };
    int32_t goals = std::min<int32_t>(mGoals, static_cast<int32_t>(tiles.size()));
    // Picks are random and unusable ones are simply retried, so without the any_of test the loop
    // would not end once nothing usable is left.
    while (goals > 0 && std::any_of(tiles.begin(), tiles.end(), usableTile)) {
        const size_t p = static_cast<size_t>(TK::rand()) % tiles.size();
        Cell* cell = tiles[p];
        if (cell->chip && cell->chip != chip && isStormGoal(cell->chip)) {
            take(cell->chip);
            cell->chip = nullptr;
        } else if (cell->solidity < 2) {
            continue;
        } else {
            // The name depends on the solidity, so it is chosen before reduceCell. The pick counts
            // even when no tile chip could be created.
            const char* name = cell->solidity == 2 ? "BlueCell" : "OrangeCell";
            Chip* tile = field->getChipManager()->createChip(name, cell->x, cell->y, 1, {});
            field->reduceCell(cell);
            if (tile) {
                tile->position = TK::Vector2<float>(cell->x, cell->y);
                take(tile);
            }
        }
        tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(p));
        --goals;
    }

    auto usableOther = [chip](const Cell* cell) {
        return cell->chip && cell->chip != chip && !cell->chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL);
    };
    int32_t rest = mOthers;
    while (rest > 0 && std::any_of(others.begin(), others.end(), usableOther)) {
        const size_t p = static_cast<size_t>(TK::rand()) % others.size();
        Cell* cell = others[p];
        if (!usableOther(cell))
            continue;
        take(cell->chip);
        cell->chip = nullptr;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(p));
        --rest;
    }

    field->getTaskManager()->add(new StormTask(field, chip->position, std::move(entries), 3.0f));
    return true;
}

Action* createActionByName(const std::string& text) {
    const size_t colon = text.find(':');
    const std::string argument = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    auto prefix = [&text](const char* name) { return text.rfind(name, 0) == 0; };
    // Masks add up the WaveMask bits: 10 is right 2 plus left 8, 5 is up 1 plus down 4, 15 is the
    // four arms and 31 adds the diagonals.
    static const struct {
        const char* name;
        int32_t mask;  // 0: a boom
        int32_t super;
    } kExplosions[] = {
        {"Boom", 0, 0},          {"WaveHor", 10, 0},      {"WaveVer", 5, 0},      {"Cross", 15, 0},
        {"SuperBoom", 0, 1},     {"SuperWaveHor", 10, 1}, {"SuperWaveVer", 5, 1}, {"SuperCross", 15, 1},
        {"Star", 31, 0},         {"SuperStar", 31, 1},    {"WaveDiagonal", 16, 0}, {"WaveFull", 31, 0},
    };
    if (text == "Boom")
        return new BoomAction(0);
    // Names that take an argument are matched by prefix, the others in full: "Storm:5,3" is
    // accepted, while "Cross:1" is unknown and dropped.
    if (prefix("AddBehavior"))
        return new AddBehavior(behaviorTypeFromName(argument));
    for (const auto& entry : kExplosions)
        if (text == entry.name)
            return entry.mask == 0 ? static_cast<Action*>(new BoomAction(entry.super))
                                   : new WaveAction(entry.mask, entry.super);
    if (text == "CanNotBeDestoyed")
        return new CanNotBeDestoyed();
    if (text == "DestroyIfFloorIsReached")
        return new DestroyIfFloorIsReached();
    if (prefix("ShakeField"))
        return new ShakeBackField(argument);
    if (prefix("Storm"))
        return parseStorm(text, argument);
    if (prefix("ShowEffect"))
        return parseShowEffect(text, argument);
    TK::logf("ERROR: Unknown action '%s'; it is dropped", text.c_str());
    return nullptr;
}

void loadActionList(ActionsGroup& list, TK::LuaScript2& lua) {
    for (auto it = lua.begin(); it != lua.end(); ++it) {
        std::string text;
        // An element that cannot be read as a string becomes empty text, which matches no name, so
        // it is logged and dropped and the rest of the list still loads.
        if (!lua.getTopString(&text))
            text.clear();
        if (Action* action = createActionByName(text))
            list.add(action);
    }
}
