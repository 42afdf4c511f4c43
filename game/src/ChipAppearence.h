#pragma once
// Chips flying onto the board along animated paths, and the board's queue of such appearances
// (one of them is played per level, chosen at random).
//
// Stand-in: the base and the queue are here; the cross, line and mixing appearances come with the
// appearance classes. Until then a level loads with an empty queue, which counts as finished.
#include <memory>
#include <vector>

#include "SpriteAnimation.h"
#include "Vector2.h"

class GameField;

class ChipAppearence {
public:
    struct Entry {
        TK::Vector2<float>* target = nullptr;
        std::unique_ptr<TK::SpriteAnimation> animation;
    };

    virtual ~ChipAppearence() = default;
    // Builds the entries for the chips now on the board.
    virtual void apply(GameField* field) = 0;
    // Advances every entry; finished entries are dropped.
    void update(float dt);
    bool isFinished() const { return mEntries.empty(); }

protected:
    std::vector<Entry> mEntries;
};

class ChipAppearenceQueue {
public:
    explicit ChipAppearenceQueue(GameField* field) : mField(field) {}

    void add(ChipAppearence* appearance) { mAppearances.emplace_back(appearance); }
    // Deletes every appearance; the current index stays.
    void clear() { mAppearances.clear(); }
    // Picks the current appearance with one draw of the engine generator (none for an empty queue).
    void chooseRandom();
    void start();
    void update(float dt);
    bool isFinished() const;
    int getCurrent() const { return mCurrent; }
    size_t getCount() const { return mAppearances.size(); }

private:
    GameField* mField;
    std::vector<std::unique_ptr<ChipAppearence>> mAppearances;
    int mCurrent = 0;
};
