#pragma once
// Chips flying onto the board along animated paths, and the board's queue of such appearances
// (one of them is played at a time, chosen at random). While the current appearance runs, the
// board does nothing else.
//
// Positions are in cell units; W is the board width and R the row count (rows 0..R-1). Every
// appearance takes the chips of rows 1..R-1, rows from the top and columns from the left.
#include <memory>
#include <vector>

#include "SpriteAnimation.h"
#include "Vector2.h"

class Chip;
class GameField;

// The time factor of the board's appearances and of its shuffle.
constexpr float kAppearanceTimeFactor = 0.85f;

class ChipAppearence {
public:
    // One chip's flight: a non-looping, curved animation whose track "position" drives the chip.
    struct Entry {
        TK::Vector2<float>* target = nullptr;
        std::unique_ptr<TK::SpriteAnimation> animation;
    };

    // The time factor scales the durations of the paths.
    explicit ChipAppearence(float timeFactor = 1.0f) : mTimeFactor(timeFactor) {}
    virtual ~ChipAppearence() = default;
    // Builds the entries for the chips now on the board.
    virtual void apply(GameField* field) = 0;
    // Advances every entry (moving its chip); finished entries are dropped.
    void update(float dt);
    // Every remaining entry has finished (true with none).
    bool isFinished() const;
    const std::vector<Entry>& getEntries() const { return mEntries; }

protected:
    // The chips of rows 1..R-1 in scan order.
    static std::vector<Chip*> scanChips(GameField* field);
    // An entry moving the chip's position through the keys, frame i lasting durations[i].
    void addPath(Chip* chip, const std::vector<float>& durations, const std::vector<TK::Vector2<float>>& keys);

    std::vector<Entry> mEntries;
    float mTimeFactor;
};

// Each chip flies in from far beyond its nearest board corner to that corner (quickly when it sits
// near the centre), then to its place.
class ChipAppearenceCross : public ChipAppearence {
public:
    using ChipAppearence::ChipAppearence;
    void apply(GameField* field) override;
};

// The chips leave a point above the board one after another, drop to the middle of the top edge
// and fly to their places.
class ChipAppearenceLine : public ChipAppearence {
public:
    using ChipAppearence::ChipAppearence;
    void apply(GameField* field) override;
};

// The board's shuffle: every chip flies off below the board, around its nearer side and over the
// top into another chip's place. Two plain chips of the group are put where a neighbouring pair of
// plain chips stood, so that a move exists afterwards; the other plain chips swap with random
// partners, every other chip lands where it was.
class ChipMixing : public ChipAppearence {
public:
    ChipMixing(int group, float timeFactor) : ChipAppearence(timeFactor), mGroup(group) {}
    void apply(GameField* field) override;

private:
    // The seven-key path of chip X to destination D.
    void move(GameField* field, Chip* chip, const TK::Vector2<float>& destination);

    int mGroup;
};

class ChipAppearenceQueue {
public:
    explicit ChipAppearenceQueue(GameField* field) : mField(field) {}

    // Appends; the queue owns the appearance.
    void add(ChipAppearence* appearance) { mAppearances.emplace_back(appearance); }
    // Deletes every appearance; the current index stays.
    void clear() { mAppearances.clear(); }
    // current = min(rand() × count / 32767, count − 1) with the engine generator; 0 for an
    // empty queue (no draw).
    void chooseRandom();
    // Applies the current appearance to the board.
    void start();
    void update(float dt);
    // True when there is no current appearance or it has finished.
    bool isFinished() const;
    int getCurrent() const { return mCurrent; }
    size_t getCount() const { return mAppearances.size(); }
    ChipAppearence* getAppearance(size_t index) const { return mAppearances[index].get(); }

private:
    GameField* mField;
    std::vector<std::unique_ptr<ChipAppearence>> mAppearances;
    int mCurrent = 0;
};
