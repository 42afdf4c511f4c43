#pragma once
// Which chips go together with a clicked chip. One selector is shared by all chips of a
// prototype; selectors are cached process-wide by the name asked for.
#include <string>

class Chip;
class GameField;

class ChipSelector {
public:
    virtual ~ChipSelector() = default;
    // Sets the selected byte of the chips that go together with the chip.
    virtual void select(GameField* field, Chip* chip, bool all) = 0;
    virtual int kind() const = 0;
    virtual const char* name() const = 0;
};

// The chips of the same group that touch the chip, directly or through each other; a lone chip is
// never a group. The all flag is ignored.
class NearestChipSameGroupSelector : public ChipSelector {
public:
    void select(GameField* field, Chip* chip, bool all) override;
    int kind() const override { return 0; }
    const char* name() const override { return "NearestChipSameGroupSelector"; }
};

// With all set, every chip of the board in the chip's group, connected or not (a lone chip too);
// otherwise the Nearest rule.
class AllChipsSameGroupSelector : public ChipSelector {
public:
    void select(GameField* field, Chip* chip, bool all) override;
    int kind() const override { return 1; }
    const char* name() const override { return "AllChipsSameGroupSelector"; }
};

// The cached selector for the name: "AllChipsSameGroupSelector" makes that selector, any other
// name a Nearest selector, cached under the name asked for.
ChipSelector* createChipSelector(const std::string& name);
void clearChipSelectorCache();
