/*
 * Marks the chips that go with a clicked one by setting their selected byte, either by a flood
 * fill over touching cells or by a scan of the whole board. Both skip chips already marked, so
 * marks left from before limit the result. Selectors are made on demand and shared through a cache
 * that owns them.
 */
#include "ChipSelector.h"

#include <map>
#include <memory>
#include <vector>

#include "Cell.h"
#include "Chip.h"
#include "GameField.h"

namespace {

std::map<std::string, std::unique_ptr<ChipSelector>>& selectorCache() {
    static std::map<std::string, std::unique_ptr<ChipSelector>> cache;
    return cache;
}

bool canJoin(const Chip* chip) { return chip && !chip->destroyed && chip->behaviors.canIterateWithGroup(); }

}  // namespace

void NearestChipSameGroupSelector::select(GameField* field, Chip* chip, bool) {
    if (!field || !canJoin(chip) || chip->selected)
        return;
    std::vector<Chip*> found;
    found.reserve(32);
    // Marked before the walk starts, so that neighbours do not lead back to it; each later chip is
    // marked as it is pushed, which keeps it from being visited twice.
    chip->selected = 1;
    found.push_back(chip);
    // Depth first over an explicit stack of (chip, next neighbour to visit), so that the order
    // is that of the recursive walk without the recursion.
    struct Step {
        Chip* chip;
        int next;
    };
    std::vector<Step> stack{{chip, 0}};
    static const float kOffsets[4][2] = {{0.0f, -1.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
    while (!stack.empty()) {
        // This reference is not used after the push below, which may move the stack's storage.
        Step& step = stack.back();
        if (step.next == 4) {
            stack.pop_back();
            continue;
        }
        const float* d = kOffsets[step.next++];
        Chip* from = step.chip;
        Cell* cell = field->getCellAt(from->position.x + d[0], from->position.y + d[1]);
        Chip* next = cell ? cell->chip : nullptr;
        if (!canJoin(next) || next->selected || next->group != from->group)
            continue;
        next->selected = 1;
        found.push_back(next);
        stack.push_back({next, 0});
    }
    // A lone chip is unmarked again, leaving no trace of the attempt.
    if (found.size() < 2)
        for (Chip* c : found)
            c->selected = 0;
}

void AllChipsSameGroupSelector::select(GameField* field, Chip* chip, bool all) {
    if (!field || !chip)
        return;
    if (!all) {
        createChipSelector("NearestChipSameGroupSelector")->select(field, chip, all);
        return;
    }
    for (int x = 0; x < field->getGridWidth(); ++x)
        for (int y = 1; y <= field->getGridHeight(); ++y) {
            Cell* cell = field->getCell(x, y);
            Chip* other = cell ? cell->chip : nullptr;
            if (canJoin(other) && !other->selected && other->group == chip->group)
                other->selected = 1;
        }
}

// An unknown name gets its own Nearest instance under that name, so asking again returns the same
// pointer.
ChipSelector* createChipSelector(const std::string& name) {
    auto& cache = selectorCache();
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second.get();
    std::unique_ptr<ChipSelector> selector;
    if (name == "AllChipsSameGroupSelector")
        selector = std::make_unique<AllChipsSameGroupSelector>();
    else
        selector = std::make_unique<NearestChipSameGroupSelector>();
    ChipSelector* result = selector.get();
    cache.emplace(name, std::move(selector));
    return result;
}

// Prototypes keep plain pointers to these selectors, so they must not be used for selecting
// afterwards.
void clearChipSelectorCache() { selectorCache().clear(); }
