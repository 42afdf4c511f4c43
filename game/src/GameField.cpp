/*
 * Holds the board's cells and takes them from configuration to a playable level. The constructor
 * sets up tasks, appearance, hint, sounds and Lua settings; loadLevel then clears the old board,
 * passes the script to the rules, reads the field into a LevelDescription and only afterwards
 * applies it. The grid size from loadConfig bounds the cell lookups, so it is checked before a
 * grid is built. Rows run from 0 to gridHeight, but play uses rows 1 and up. Cells only point at
 * chips, which ChipManager creates and deletes, so clearBoard drops both together.
 */
#include "GameField.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <climits>
#include <cmath>

#include "Assert.h"
#include "BoardHost.h"
#include "BoardRules.h"
#include "ChipAppearence.h"
#include "ChipManager.h"
#include "Drawable.h"
#include "Drawables.h"
#include "FieldHint.h"
#include "GameFieldRenderer.h"
#include "LogSystem.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "TaskManager.h"
#include "sound_system/SoundManager.h"

namespace {

// The observer is a function-local static, built on first use and shared by all fields, so it
// stays set after a field is destroyed.
std::function<void(const std::string&)>& soundObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

// Indexed by BoardSound, so the order here must match that enum.
const char* const kSoundNames[] = {"wrong_click_sound", "tile_destroy_sound"};

// A sound resource by name, registered with the description when the manager does not know it.
int acquireSound(const char* name, bool createMissing, int priority) {
    // An id of 0 stands for no sound throughout this class: without a manager the fields stay 0
    // and playSound does nothing with them.
    TK::SoundManager* manager = TK::SoundManager::instancePointer();
    if (!manager)
        return 0;
    const TK::SoundResourceDesc params(name, 0, 1.0f, false, priority);
    int id = manager->acquireResource(params);
    if (id == 0 && createMissing)
        id = manager->createResource(params);
    return id;
}

// --- reading the level table with the Lua API; every reader leaves the stack as it found it ---

// The field of the table at index as a whole number: missing reads as 0; NaN, infinities and
// values beyond +-1e6 make the entry unusable.
bool readLevelInt(lua_State* L, int table, const char* key, int fallback, int* out) {
    // A value that is not a number, even a numeric string, gives the fallback, which is how a cell
    // without Solidity becomes 1. Fractions are cut toward zero, so 2.9 reads as 2. On failure the
    // output is left as it was, and the limit keeps the conversion within the range of int.
    lua_getfield(L, table, key);
    bool ok = true;
    if (lua_type(L, -1) == LUA_TNUMBER) {
        const double value = lua_tonumber(L, -1);
        if (std::isfinite(value) && std::fabs(value) <= 1.0e6)
            *out = static_cast<int>(value);
        else
            ok = false;
    } else {
        *out = fallback;
    }
    lua_pop(L, 1);
    return ok;
}

// Only a real string is accepted; a number or a missing field gives an empty text.
std::string readLevelString(lua_State* L, int table, const char* key) {
    lua_getfield(L, table, key);
    std::string text;
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t size = 0;
        const char* data = lua_tolstring(L, -1, &size);
        // The characters belong to Lua and may be collected once the value leaves the stack, so
        // they are copied before the pop. Passing the size keeps embedded zero bytes.
        text.assign(data, size);
    }
    lua_pop(L, 1);
    return text;
}

// Copies the numeric fields of the table `data` of the entry into the attributes.
void readAttributes(lua_State* L, int entry, std::initializer_list<const char*> keys, ChipAttributes* out) {
    lua_getfield(L, entry, "data");
    if (lua_istable(L, -1)) {
        // The absolute index stays right while the loop pushes values; -1 would soon mean the
        // pushed field instead of the table.
        const int data = lua_gettop(L);
        for (const char* key : keys) {
            lua_getfield(L, data, key);
            if (lua_type(L, -1) == LUA_TNUMBER) {
                const double value = lua_tonumber(L, -1);
                // Missing, non-numeric and non-finite fields get no entry in the attributes, so a
                // reader can tell them from a stored 0.
                if (std::isfinite(value))
                    (*out)[key] = TK::truncLuaNumber(value);
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

// Calls visit(i) with element i of the list at index list pushed on the stack, for i = 1..length.
template <class Visit>
void forEachElement(lua_State* L, int list, Visit visit) {
    // The length is taken once, before the first visit. The visitor must leave the stack balanced,
    // because the pop after it is meant to remove exactly the element pushed here.
    const size_t count = lua_objlen(L, list);
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, list, static_cast<int>(i));
        visit(i);
        lua_pop(L, 1);
    }
}

}  // namespace

// One entry of the level's "Chips" list, kept as plain values until applyLevel hands them to
// ChipManager::createChip.
struct GameField::LevelChip {
    std::string type;
    int x = 0;
    int y = 0;
    int radius = 0;
    ChipAttributes attributes;
};

// An empty function switches the observation off, since playSound tests the observer before
// calling it.
void GameField::setSoundObserverForTests(std::function<void(const std::string&)> observer) {
    soundObserver() = std::move(observer);
}

// The host is kept as a bare pointer and may be null; getRules then returns null and a level loads
// without rules.
GameField::GameField(BoardHost* host) : mHost(host) { initialize(); }

// The board is cleared first, while the task manager and chip manager it uses are still there. The
// chip manager itself comes from getInstance and is not deleted here.
GameField::~GameField() {
    clearBoard();
    mHint.reset();
    mTasks.reset();
    mAppearance.reset();
    for (auto& wave : mWaveDrawables)
        wave.reset();
    if (mWrongClickSound != 0)
        if (TK::SoundManager* manager = TK::SoundManager::instancePointer())
            manager->releaseResource(mWrongClickSound);
}

// Null as long as no renderer is set, so callers have to check the result.
EffectList* GameField::getEffectList() const { return mRenderer ? mRenderer->getEffectList() : nullptr; }

void GameField::initialize() {
    TK::logLine("void GameField::initialize() -begin");
    TK::logLine("ChipManager initialized...");
    mChipManager = ChipManager::getInstance();
    mTasks = std::make_unique<TaskManager>();
    // The queue and the hint receive this field before loadConfig has run, so their constructors
    // must not rely on the configured grid or cell size.
    mAppearance = std::make_unique<ChipAppearenceQueue>(this);
    mHint = std::make_unique<FieldHint>(this);
    mEffects.reserve(100);
    TK::logLine("void GameField::initialize() -end");
    createWaveDrawables();
    loadSounds();
    loadConfig();
    mWrongClickSound = acquireSound(kSoundNames[kWrongClickSound], true, 0);
}

void GameField::createWaveDrawables() {
    // Without a particle system (tools and tests of the rules alone) the slots stay empty.
    if (!TK::ParticleSystem::instancePointer())
        return;
    // The index is the wave kind that setWaveDrawable also takes; neighbouring kinds share an
    // effect name but each gets its own drawable. A kind whose effect cannot be loaded keeps an
    // empty slot, so users of a slot must allow for null.
    static const char* const kWaves[8] = {"wave_hor_fx", "wave_hor_fx", "wave_ver_fx", "wave_ver_fx",
                                          "wave_tl_fx",  "wave_tl_fx",  "wave_tr_fx",  "wave_tr_fx"};
    for (size_t i = 0; i < mWaveDrawables.size(); ++i) {
        auto wave = std::make_unique<ParticleFXDrawable>(kWaves[i], 20);
        if (wave->hasEffect())
            mWaveDrawables[i] = std::move(wave);
        else
            TK::logf("ERROR: Fail to load particle from %s", kWaves[i]);
    }
}

void GameField::loadSounds() {
    for (int i = 0; i < 9; ++i) {
        // The slots start at a combo of three: i = 0 asks for "combo3_sound" and i = 8 for
        // "combo11_sound". These sounds are not created when the manager does not know them, so a
        // slot may hold 0.
        const std::string name = "combo" + std::to_string(i + 3) + "_sound";
        mComboSounds[static_cast<size_t>(i)] = acquireSound(name.c_str(), false, 0);
    }
    mTileDestroySound = acquireSound(kSoundNames[kTileDestroySound], true, 11);
    mClickMissSound = acquireSound("click_miss_sound", false, 0);
}

void GameField::loadConfig() {
    TK::LuaScript2 lua;
    if (!lua.load("gamefield_lua", "default"))
        TK::reportAssert("TK", "Failed to load config file", __FILE__, __LINE__);
    if (!lua.openTable("Parameters"))
        TK::reportAssert("TK", "", __FILE__, __LINE__);
    GameFieldParameters& p = mParams;
    // A key that cannot be read leaves the field's built-in default in place, so the script needs
    // to name only what it changes.
    auto readInt = [&](const char* key, int* field) {
        int value = 0;
        if (lua.getInt(key, &value))
            *field = value;
    };
    auto readFloat = [&](const char* key, float* field) {
        float value = 0.0f;
        if (lua.getFloat(key, &value))
            *field = value;
    };
    readInt("gridWidth", &p.gridWidth);
    readInt("gridHeight", &p.gridHeight);
    readInt("cellSize", &p.cellSize);
    readFloat("chipInitialMovingSpeed", &p.chipInitialMovingSpeed);
    readFloat("estimateSuspendTime", &p.estimateSuspendTime);
    readFloat("chipAcceleration", &p.chipAcceleration);
    bool drawBehaviors = true;
    if (lua.getBool("drawBehaviors", &drawBehaviors))
        p.drawBehaviors = drawBehaviors;
    readFloat("maxChipOffset", &p.maxChipOffset);
    readFloat("chipHotspotPeriod", &p.chipHotspotPeriod);
    readFloat("chipHotspotAnimationSpeed", &p.chipHotspotAnimationSpeed);
    readFloat("cellHotspotPeriod", &p.cellHotspotPeriod);
    readFloat("progressbarFlaskHeight", &p.progressbarFlaskHeight);
    readFloat("hintPeriod", &p.hintPeriod);
    readFloat("chipHotspotDelayCoeff", &p.chipHotspotDelayCoeff);
    readFloat("comboTimerAttenuation", &p.comboTimerAttenuation);
    readFloat("comboTimerInitialValue", &p.comboTimerInitialValue);
    lua.closeTable();

    // Sizes the board cannot work with keep their defaults: cells hold their coordinates in
    // bytes, and the cell size divides.
    const GameFieldParameters defaults;
    auto reject = [](const char* key) {
        TK::logf("ERROR: gamefield_lua: '%s' is out of range; the default is used", key);
    };
    // The two limits differ because columns run from 0 to gridWidth - 1 but rows from 0 to
    // gridHeight. A width of 256 and a height of 255 both give 255 as the highest coordinate, the
    // largest a byte can hold.
    if (p.gridWidth < 1 || p.gridWidth > 256) {
        reject("gridWidth");
        p.gridWidth = defaults.gridWidth;
    }
    if (p.gridHeight < 1 || p.gridHeight > 255) {
        reject("gridHeight");
        p.gridHeight = defaults.gridHeight;
    }
    if (p.cellSize < 1) {
        reject("cellSize");
        p.cellSize = defaults.cellSize;
    }
    if (!std::isfinite(p.chipAcceleration)) {
        reject("chipAcceleration");
        p.chipAcceleration = defaults.chipAcceleration;
    }
    if (!std::isfinite(p.estimateSuspendTime)) {
        reject("estimateSuspendTime");
        p.estimateSuspendTime = defaults.estimateSuspendTime;
    }
    // The configured time is the starting value; suspend can raise it later but not lower it.
    mSuspendTime = p.estimateSuspendTime;
    // This size is shared by the drawables, so it is set only after the range check has replaced a
    // zero or negative value.
    Drawable::setCellSize(p.cellSize);
}

// The cells go before the chips, so no cell is left pointing at a deleted chip, and pending tasks
// are dropped before the chips are deleted too. The null checks let it run on a field that is only
// partly set up.
void GameField::clearBoard() {
    mRows.clear();
    if (mTasks)
        mTasks->clear();
    if (mChipManager) {
        mChipManager->clearAvailable();
        mChipManager->deleteAllChips();
        // Names queued for the previous level are not this level's chips.
        mChipManager->clearForcedChips();
    }
    mEffects.clear();
}

// Makes gridHeight + 1 rows: a height of 8 gives rows 0 to 8, of which 1 to 8 are played. Each row
// is its own heap array, so cell addresses stay fixed until the rows are cleared, which the
// animations bound to cell fields depend on.
void GameField::buildGrid() {
    mRows.clear();
    mRows.reserve(static_cast<size_t>(mParams.gridHeight) + 1);
    for (int y = 0; y <= mParams.gridHeight; ++y) {
        auto row = std::make_unique<Cell[]>(static_cast<size_t>(mParams.gridWidth));
        for (int x = 0; x < mParams.gridWidth; ++x) {
            row[static_cast<size_t>(x)].x = static_cast<uint8_t>(x);
            row[static_cast<size_t>(x)].y = static_cast<uint8_t>(y);
        }
        mRows.push_back(std::move(row));
    }
}

// What a level file describes, read before any of it is applied to the board.
struct GameField::LevelDescription {
    struct CellEntry {
        int x = 0;
        int y = 0;
        int solidity = 1;
    };
    // Set when the level has a "Grid" table, even one without "Cells". When it stays false,
    // applyLevel builds no cells at all.
    bool hasGrid = false;
    std::vector<CellEntry> cells;
    std::vector<std::string> availableChips;
    std::vector<LevelChip> chips;
};

// The old level is gone before the new file is opened, so a false result leaves an empty, inactive
// board without a name and not the previous level.
bool GameField::loadLevel(const std::string& levelFileName) {
    TK::logf("Loading level '%s'", levelFileName.c_str());
    clearBoard();
    if (mRenderer)
        mRenderer->resetForLevel();
    mLevelActive = false;
    mLevelBegun = false;
    mLevelName.clear();
    mGoalCount = 0;

    TK::LuaScript script;
    if (!script.load(levelFileName)) {
        TK::logf("ERROR: Failed to load level '%s'", levelFileName.c_str());
        return false;
    }
    // The rules read the script before the field does, so they have already taken in the level's
    // data even when readLevel then fails.
    if (BoardRules* rules = getRules())
        rules->loadLevel(script);

    LevelDescription level;
    if (!readLevel(script.getState(), levelFileName, &level))
        return false;
    applyLevel(level, levelFileName);
    return true;
}

// Fails only when the script has no GameField table. A bad entry in a list is logged and skipped,
// so one mistake does not cost the whole level. The board is not touched here; everything goes
// into the description.
bool GameField::readLevel(lua_State* L, const std::string& levelFileName, LevelDescription* level) const {
    TK::LuaStackGuard guard(L);
    lua_getglobal(L, "GameField");
    if (!lua_istable(L, -1)) {
        TK::logf("ERROR: Level '%s' has no table 'GameField'", levelFileName.c_str());
        return false;
    }
    const int field = lua_gettop(L);

    // Grid: every position is an ordinary cell unless "Cells" says otherwise.
    lua_getfield(L, field, "Grid");
    if (lua_istable(L, -1)) {
        level->hasGrid = true;
        lua_getfield(L, -1, "Cells");
        if (lua_istable(L, -1))
            forEachElement(L, lua_gettop(L), [&](size_t i) {
                if (!lua_istable(L, -1)) {
                    TK::logf("ERROR: Level '%s': cell entry %zu is not a table; skipped", levelFileName.c_str(), i);
                    return;
                }
                const int entry = lua_gettop(L);
                LevelDescription::CellEntry cell;
                // The reads stop at the first number out of range and the entry is then dropped
                // whole, so a half-read position never reaches the board.
                const bool ok = readLevelInt(L, entry, "PosX", 0, &cell.x) &&
                                readLevelInt(L, entry, "PosY", 0, &cell.y) &&
                                readLevelInt(L, entry, "Solidity", 1, &cell.solidity);
                if (!ok)
                    TK::logf("ERROR: Level '%s': cell entry %zu has a number out of range; skipped",
                             levelFileName.c_str(), i);
                else
                    level->cells.push_back(cell);
            });
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    // AvailableChips: the prototypes that may be dropped on this level.
    lua_getfield(L, field, "AvailableChips");
    if (lua_istable(L, -1))
        forEachElement(L, lua_gettop(L), [&](size_t i) {
            if (lua_type(L, -1) != LUA_TSTRING) {
                TK::logf("ERROR: Level '%s': AvailableChips entry %zu is not a name; skipped", levelFileName.c_str(), i);
                return;
            }
            // The type was tested first because lua_tostring would also accept a number and
            // convert it in place.
            level->availableChips.push_back(lua_tostring(L, -1));
        });
    lua_pop(L, 1);

    // Chips: those inside the played rows.
    lua_getfield(L, field, "Chips");
    if (lua_istable(L, -1))
        forEachElement(L, lua_gettop(L), [&](size_t i) {
            if (!lua_istable(L, -1)) {
                TK::logf("ERROR: Level '%s': chip entry %zu is not a table; skipped", levelFileName.c_str(), i);
                return;
            }
            const int entry = lua_gettop(L);
            LevelChip chip;
            chip.type = readLevelString(L, entry, "Type");
            const bool ok = readLevelInt(L, entry, "PosX", 0, &chip.x) && readLevelInt(L, entry, "PosY", 0, &chip.y) &&
                            readLevelInt(L, entry, "Radius", 0, &chip.radius);
            if (!ok) {
                TK::logf("ERROR: Level '%s': chip entry %zu has a number out of range; skipped",
                         levelFileName.c_str(), i);
            } else if (inPlayableRows(chip.x, chip.y)) {
                // This is a prefix test, so any type whose name begins with "ChainBomb" matches,
                // while "ChipGenerator" must match exactly. Other types carry no attributes.
                if (chip.type.rfind("ChainBomb", 0) == 0)
                    readAttributes(L, entry, {"limit", "chains"}, &chip.attributes);
                else if (chip.type == "ChipGenerator")
                    readAttributes(L, entry, {"limit", "radius"}, &chip.attributes);
                // Chips in row 0 or outside the grid never get here and are dropped without a
                // message.
                level->chips.push_back(std::move(chip));
            }
        });
    lua_pop(L, 1);
    return true;
}

// The order matters: cells must exist before chips can be placed in them, and both before the
// goals are counted. The level is marked active only near the end, when all of that is done.
void GameField::applyLevel(const LevelDescription& level, const std::string& levelFileName) {
    if (level.hasGrid) {
        buildGrid();
        // Positions outside the playable rows are ignored and a negative solidity becomes 0. When
        // two entries name the same cell, the later one wins.
        for (const LevelDescription::CellEntry& cell : level.cells)
            if (isInside(cell.x, cell.y))
                getCell(cell.x, cell.y)->solidity = std::max(0, cell.solidity);
        relinkChips(0.0f);
    }

    for (const std::string& name : level.availableChips)
        if (!mChipManager->makeAvailable(name))
            TK::logf("ERROR: Level '%s': AvailableChips names no chip prototype '%s'; skipped",
                     levelFileName.c_str(), name.c_str());
    // Runs after the loop so that it sees all the prototypes the level made available.
    mChipManager->collectSimpleCandidates();

    // The chips are created in random order.
    std::vector<LevelChip> chips = level.chips;
    // Draws without repeats: each round picks one of the first n entries, then fills its slot with
    // the last of them. With three chips and a pick of 0, chip 2 moves into slot 0 and the next
    // round chooses between slots 0 and 1. It works on a copy because the description is const.
    TK::srand(TK::randomSeed());
    for (size_t n = chips.size(); n > 0; --n) {
        const size_t pick = static_cast<size_t>(TK::rand()) % n;
        const LevelChip& entry = chips[pick];
        // Creation can fail, and without a grid there is no cell, so both pointers are tested
        // before they are linked.
        if (Chip* chip = mChipManager->createChip(entry.type, entry.x, entry.y, entry.radius, entry.attributes))
            if (Cell* cell = getCell(entry.x, entry.y))
                cell->chip = chip;
        // The reference entry points into this slot, so it must not be used after this line.
        chips[pick] = std::move(chips[n - 1]);
    }

    // Goals: the layers of reinforced cells and the goal behaviors of the chips.
    long long goals = 0;
    for (int y = 0; hasCells() && y <= mParams.gridHeight; ++y)
        for (int x = 0; x < mParams.gridWidth; ++x) {
            const int solidity = getCell(x, y)->solidity;
            // Solidity 1 is an ordinary cell and adds no goal; a cell of solidity 3 adds 2, one
            // for each extra layer.
            if (solidity > 1)
                goals += solidity - 1;
        }
    for (size_t i = 0; i < mChipManager->getChipCount(); ++i)
        goals += mChipManager->getChip(i)->behaviors.countLevelGoals();
    mGoalCount = static_cast<int>(std::min<long long>(goals, INT_MAX));

    mLevelName = levelFileName;
    TK::logLine("Loading done.");
    // The queue still holds the previous level's appearances, so it is emptied before the two
    // candidates are added and one is picked at random.
    mAppearance->clear();
    mAppearance->add(new ChipAppearenceCross(kAppearanceTimeFactor));
    mAppearance->add(new ChipAppearenceLine(kAppearanceTimeFactor));
    mAppearance->chooseRandom();
    mAppearance->start();

    mHotspotTimer = mParams.chipHotspotPeriod;
    // Row 0 gets no entry animation. The hasCells test matters because getCell returns null on a
    // level without a grid and the result is dereferenced.
    for (int y = mParams.gridHeight; hasCells() && y >= 1; --y)
        for (int x = 0; x < mParams.gridWidth; ++x)
            startCellAppearance(*getCell(x, y));
    mIdleTime = 0.0f;
    mHint->reset();
    mTimeSinceLoad = 0.0f;
    mLevelActive = true;
    mRefillEnabled = true;
    mFallingEnabled = true;
    mLevelBegun = false;
    mAppearance->update(0.0f);
}

// Flies one cell in from the upper left while it turns, grows and fades in. The animation is bound
// to the cell's own fields and is owned by the cell, so the cell must stay at its address while it
// plays.
void GameField::startCellAppearance(Cell& cell) {
    const float size = static_cast<float>(mParams.cellSize);
    cell.position = TK::Vector2<float>(cell.x * size, cell.y * size);
    auto animation = std::make_unique<TK::SpriteAnimation>();
    animation->setLoop(false);
    animation->setCurved(true);
    animation->bindParameter("pos", &cell.position, true);
    animation->bindParameter("scale", &cell.scale, true);
    animation->bindParameter("angle", &cell.angle, true);
    animation->bindParameter("color", &cell.color, true);
    // Cells nearer the top-left corner start last.
    const float delay = 1.0f * (1.0f - static_cast<float>(cell.x + cell.y) /
                                           static_cast<float>(mParams.gridWidth + mParams.gridHeight));
    animation->addFrame(delay);
    animation->addFrame(0.25f);
    animation->addFrame(0.25f);
    animation->addFrame(0.0f);
    const TK::Vector2<float> at = cell.position;
    const TK::Vector2<float> offLeft = at + TK::Vector2<float>(-256.0f, -128.0f);
    // The first two keys are equal in every parameter, so the cell rests invisible off its place
    // during the delay. Movement begins at the second key, passes a point 128 above the goal at
    // half size, and ends in place at full size and opacity.
    const TK::Vector2<float> pos[4] = {offLeft, offLeft, at + TK::Vector2<float>(0.0f, -128.0f), at};
    const TK::Vector2<float> scale[4] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    const float angle[4] = {180.0f, 180.0f, 90.0f, 0.0f};
    const TK::Color color[4] = {TK::Color(1.0f, 1.0f, 1.0f, 0.0f), TK::Color(1.0f, 1.0f, 1.0f, 0.0f),
                                TK::Color(1.0f, 1.0f, 1.0f, 0.0f), TK::Color(1.0f, 1.0f, 1.0f, 1.0f)};
    for (unsigned frame = 0; frame < 4; ++frame) {
        animation->getParameterKey<TK::Vector2<float>>("pos", frame) = pos[frame];
        animation->getParameterKey<TK::Vector2<float>>("scale", frame) = scale[frame];
        animation->getParameterKey<float>("angle", frame) = angle[frame];
        animation->getParameterKey<TK::Color>("color", frame) = color[frame];
    }
    animation->play();
    cell.animation = std::move(animation);
}

BoardRules* GameField::getRules() const { return mHost ? mHost->getRules() : nullptr; }

// Row gridHeight is valid, unlike column gridWidth, because of the extra row 0. Null means outside
// the grid or no grid built.
Cell* GameField::getCell(int x, int y) const {
    if (mRows.empty() || x < 0 || x >= mParams.gridWidth || y < 0 || y > mParams.gridHeight)
        return nullptr;
    return &mRows[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

Cell* GameField::getCellAt(float x, float y) const {
    // Positions far outside the board are no cell (and are not converted to int).
    if (!(std::fabs(x) < 1.0e6f && std::fabs(y) < 1.0e6f))
        return nullptr;
    return getCell(static_cast<int>(x), static_cast<int>(y));
}

bool GameField::isInside(int x, int y) const { return hasCells() && inPlayableRows(x, y); }

// Looks at the configured sizes alone and needs no cells, which lets readLevel use it while the
// board is still empty. isInside adds the test for cells.
bool GameField::inPlayableRows(int x, int y) const {
    return x >= 0 && x < mParams.gridWidth && y >= 1 && y <= mParams.gridHeight;
}

// Row 0 reads as 0 whatever its cells hold, and so does anything outside the grid, so callers need
// no bounds check.
int GameField::getSolidity(int x, int y) const {
    if (y == 0)
        return 0;
    const Cell* cell = getCell(x, y);
    return cell ? cell->solidity : 0;
}

// The position is counted in cells and may be fractional. With a cell size of 64 and an origin of
// (10, 20), position (2, 1.5) gives (138, 116).
TK::Vector2<float> GameField::cellToScreen(const TK::Vector2<float>& position) const {
    const TK::Vector2<float> origin = mRenderer ? mRenderer->getOrigin() : TK::Vector2<float>();
    return origin + position * static_cast<float>(mParams.cellSize);
}

TK::Point GameField::screenToLocal(const TK::Point& point) const {
    const TK::Point origin = mRenderer ? mRenderer->getOrigin().toPoint() : TK::Point();
    return TK::Point(point.x - origin.x, point.y - origin.y);
}

// The divisor cannot be zero when it comes from the script, since loadConfig refuses cell sizes
// below 1.
TK::Point GameField::screenToCell(const TK::Point& point) const {
    return screenToLocal(point) / mParams.cellSize;
}

// The longer wait wins: with 2 seconds left, suspend(0.5) changes nothing.
void GameField::suspend(float seconds) { mSuspendTime = std::max(mSuspendTime, seconds); }

bool GameField::isAppearanceFinished() const { return mAppearance->isFinished(); }

// Clicks wait for both the opening animation and the queued tasks, so a move cannot start while
// either is still at work on the board.
bool GameField::takesClicks() const { return mAppearance->isFinished() && !mTasks->hasTasks(); }

// A solid cell without a chip counts as settling just as a moving chip does, because it still
// waits to be filled. Cells of solidity 0 are ignored, and a board without cells is settled.
bool GameField::isSettling() const {
    for (int y = 1; hasCells() && y <= mParams.gridHeight; ++y)
        for (int x = 0; x < mParams.gridWidth; ++x) {
            const Cell* cell = getCell(x, y);
            if (cell->solidity > 0 && (!cell->chip || cell->chip->moveState != 0))
                return true;
        }
    return false;
}

// Takes ownership in every case: an unknown kind deletes the drawable at once, and a valid one
// replaces and frees the slot's previous drawable. Null empties the slot.
void GameField::setWaveDrawable(int kind, Drawable* drawable) {
    if (kind < 0 || kind >= static_cast<int>(mWaveDrawables.size())) {
        delete drawable;
        return;
    }
    mWaveDrawables[static_cast<size_t>(kind)].reset(drawable);
}

void GameField::playSound(BoardSound sound) {
    // The observer is told before the id is checked, so it hears of the sound even when there is
    // no sound manager to play it.
    if (soundObserver())
        soundObserver()(kSoundNames[sound]);
    const int id = sound == kWrongClickSound ? mWrongClickSound : mTileDestroySound;
    if (id != 0)
        if (TK::SoundManager* manager = TK::SoundManager::instancePointer())
            manager->playSound(id);
}
