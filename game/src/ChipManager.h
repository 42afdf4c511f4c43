#pragma once
// The process-wide owner of chip prototypes and chip records: reads the prototype file, chooses
// the prototype of each dropped chip, creates and pools chips, and caches the description scripts
// that drawables read.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Chip.h"
#include "ChipPrototype.h"
#include "Singleton.h"

namespace TK {
class LuaScript2;
}

class ChipManager : public TK::Singleton<ChipManager> {
public:
    // Has the sound manager (when there is one) register "sound_resources_lua", then reads the
    // chip prototypes of "chip_prototypes_lua".
    ChipManager();
    // Reads the chip prototypes of the named file instead.
    explicit ChipManager(const std::string& prototypesFile);
    ~ChipManager() override;

    // Fatal when the file cannot be loaded or is not a list of prototype tables with "Behavior".
    void loadChipPrototypes(const std::string& file);

    // A chip of prototype name ("Random" or "" for a dropped one) at the centre of cell (x, y);
    // null, with an "ERROR:" line, when the name names no prototype or no dropped chip can be
    // chosen.
    Chip* createChip(const std::string& name, int x, int y, int radius, const ChipAttributes& attributes);
    // A dropped chip at (x, y): the first forced name, else the credit scheme; null when neither
    // gives a prototype.
    Chip* createNextChip(float x, float y);

    // The next dropped chips take these names first, in order.
    void queueChip(const std::string& name);
    void queueForcedChip(const std::string& name) { queueChip(name); }
    void clearForcedChips() { mForced.clear(); }
    size_t getForcedCount() const { return mForced.size(); }

    // The level's available prototypes. makeAvailable answers false (and changes nothing) for a
    // name that names no prototype.
    void clearAvailable();
    bool makeAvailable(const std::string& name);
    size_t getAvailableCount() const { return mAvailable.size(); }
    float getDropRateTotal() const { return mDropRateTotal; }

    // The available simple prototypes in the order G, R, B, Y, M, O.
    void collectSimpleCandidates();
    const std::vector<ChipPrototype*>& getSimpleCandidates() const { return mCandidates; }
    // The credit scheme; null when there is no candidate or a whole walk raised no credit.
    ChipPrototype* chooseSimpleChip();

    ChipPrototype* findPrototype(const std::string& name) const;
    size_t getPrototypeCount() const { return mPrototypes.size(); }

    // Every chip record, in creation order; records keep their address until deleteAllChips.
    size_t getChipCount() const { return mChips.size(); }
    Chip* getChip(size_t index) const { return mChips[index].get(); }
    void deleteAllChips();

    // The cached script of a description file; null, with an "ERROR:" line, when it cannot be
    // loaded.
    TK::LuaScript2* getDescriptionScript(const std::string& fileName);
    void clearDescriptionScripts();

private:
    Chip* allocateChip();
    void reportNoDroppedChip();

    std::vector<std::unique_ptr<Chip>> mChips;
    std::map<std::string, std::unique_ptr<ChipPrototype>> mPrototypes;
    std::map<std::string, ChipPrototype*> mAvailable;
    std::vector<ChipPrototype*> mCandidates;
    float mDropRateTotal = 0.0f;
    std::map<std::string, std::unique_ptr<TK::LuaScript2>> mScripts;
    std::deque<std::string> mForced;
    bool mNoDroppedChipReported = false;
};
