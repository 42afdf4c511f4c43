#pragma once
// Bonus-chip fusion: when the player clicks a group that one of the fusion rules accepts, the
// group's chips slide into the clicked cell and become one bonus chip (a bomb, a line, a star ...).
// The rules come from a Lua script (a global table "bonuses", tried in order, the first match
// wins); the helper has no rules of its own.
//
// Script format, one table per rule:
//   detonate  = number      -- not 0: the made chip goes off by itself after kDetonateDelay
//   needChips = { { type = "Simple", need = 5 }, ... }  -- behaviour type name and count
//   chipTypes = { "Star", { type = "Bomb", multicolor = 1 }, ... }
// A chip type given as a string is multicoloured: the made chip's prototype is the name joined by
// '_' to the colour letter of the clicked chip ("Bomb_R"). A rule that cannot be read (no chip
// type, a need that is not a number, a type that is not a name ...) is left out with an "ERROR:"
// line; the other rules stay.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Vector2.h"
#include "game_helpers/BoardHelper.h"

struct Cell;
class Chip;

class BonusChipHelper : public BoardHelper {
public:
    // Seconds the chips take to slide together.
    static constexpr float kFusionTime = 0.28f;
    // Seconds after which a detonating rule's chip goes off.
    static constexpr float kDetonateDelay = 1.2f;

    struct ChipType {
        std::string name;
        bool multicolor = true;
    };
    struct Rule {
        bool detonate = false;
        std::vector<std::pair<int32_t, int32_t>> neededChips;  // (count, behaviour type)
        std::vector<ChipType> chipTypes;                        // never empty
    };

    // Reads the rules of the script resource (package "default") and takes the fusion sound.
    explicit BonusChipHelper(const std::string& scriptKey);
    ~BonusChipHelper() override;

    // True when a rule accepts the group: the fusion has started and the board destroys nothing.
    bool createBonusChip(Cell* clicked, const std::vector<Chip*>& group);
    void update(float dt) override;
    void reset() override { mChoiceIndex = 0; }

    // The index of the first rule that accepts the group, or -1.
    int32_t findRule(const std::vector<Chip*>& group) const;
    static bool ruleMatches(const Rule& rule, const std::vector<Chip*>& group);
    static bool chipMatches(const Chip* chip, int32_t type);
    // The prototype name a chip type makes for a chip of the colour group.
    static std::string prototypeName(const ChipType& type, int group);

    const std::vector<Rule>& getRules() const { return mRules; }
    bool isFusing() const { return mTimer > 0.0f; }
    const std::vector<Chip*>& getMovingChips() const { return mMovingChips; }
    const std::vector<Cell*>& getClearedCells() const { return mClearedCells; }

private:
    friend struct TesterKeys;

    void loadRules(const std::string& scriptKey);
    void finishFusion();

    int32_t mChoiceIndex = 0;
    std::vector<Rule> mRules;
    std::vector<Chip*> mMovingChips;
    std::vector<Cell*> mClearedCells;
    ChipType mChosen;
    float mTimer = 0.0f;
    Chip* mTarget = nullptr;
    bool mDetonate = false;
    bool mFusionLocked = false;
    int mFusionSound = 0;
};
