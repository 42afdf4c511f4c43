// Chips flying onto the board (cross and line appearances), the appearance queue, and the
// board's shuffle when no move is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "ChipAppearence.h"

namespace {

using boardtest::BoardFixture;
using boardtest::picture;
using V2 = TK::Vector2<float>;

// An appearance that logs its apply and moves one chip (in place) for `frames` frames of 0.1 s.
class TimedRecorder : public ChipAppearence {
public:
    TimedRecorder(std::vector<std::string>* log, const char* name, int frames, Chip* chip)
        : mLog(log), mName(name), mFrames(frames), mChip(chip) {}
    void apply(GameField*) override {
        mLog->push_back(std::string(mName) + " apply");
        addPath(mChip, {0.1f * float(mFrames) - 0.01f, 0.0f}, {mChip->position, mChip->position});
    }

private:
    std::vector<std::string>* mLog;
    const char* mName;
    int mFrames;
    Chip* mChip;
};

// The durations and keys of an entry's animation.
std::vector<float> durations(const ChipAppearence::Entry& entry) { return entry.animation->getDurations(); }
V2 key(const ChipAppearence::Entry& entry, unsigned frame) {
    return entry.animation->getParameterKey<V2>("position", frame);
}

class Appearance : public BoardFixture {
protected:
    // Runs the current appearance to its end with 0.016 s steps.
    void finishAppearance() {
        for (int i = 0; i < 2000 && !field->isAppearanceFinished(); ++i)
            field->getAppearanceQueue()->update(kFrame);
        ASSERT_TRUE(field->isAppearanceFinished());
    }
    // The colour letters of the board, sorted.
    std::string colours() {
        std::string text = picture(*field);
        text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
        std::sort(text.begin(), text.end());
        return text;
    }
    // Some pair of side-by-side chips of one colour.
    bool hasMove() {
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x) {
                const Chip* a = chipAt(x, y);
                const Chip* right = chipAt(x + 1, y);
                const Chip* below = chipAt(x, y + 1);
                if (a && ((right && right->group == a->group) || (below && below->group == a->group)))
                    return true;
            }
        return false;
    }
};

TEST_F(Appearance, QueuePlaysOnlyItsCurrentAppearanceAndAClearedQueueKeepsTheIndex) {
    start(2, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RG", "GR"})));
    ChipAppearenceQueue& queue = *field->getAppearanceQueue();
    // A level load queues the cross then the line appearance and picks one.
    ASSERT_EQ(queue.getCount(), 2u);
    EXPECT_NE(dynamic_cast<ChipAppearenceCross*>(queue.getAppearance(0)), nullptr);
    EXPECT_NE(dynamic_cast<ChipAppearenceLine*>(queue.getAppearance(1)), nullptr);

    std::vector<std::string> log;
    queue.clear();
    queue.add(new TimedRecorder(&log, "first", 2, chipAt(0, 1)));
    queue.add(new TimedRecorder(&log, "second", 3, chipAt(1, 1)));
    // Draws of the generator below 16384 pick the first of two, the others the second.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        TK::srand(seed);
        const int draw = TK::rand();
        TK::srand(seed);
        queue.chooseRandom();
        EXPECT_EQ(queue.getCurrent(), draw < 16384 ? 0 : 1) << "draw " << draw;
    }
    // Find a seed that picks the second, then play it: only it is applied and advanced.
    uint32_t seed = 1;
    for (;; ++seed) {
        TK::srand(seed);
        if (TK::rand() >= 16384)
            break;
    }
    TK::srand(seed);
    queue.chooseRandom();
    queue.start();
    EXPECT_EQ(log, std::vector<std::string>({"second apply"}));
    int frames = 0;
    while (!queue.isFinished() && frames < 10) {
        queue.update(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    // Cleared and refilled with one appearance, the old index 1 points past the end: the queue
    // counts as finished until an index is chosen again.
    queue.clear();
    queue.add(new TimedRecorder(&log, "third", 1, chipAt(0, 1)));
    EXPECT_EQ(queue.getCurrent(), 1);
    queue.start();
    EXPECT_TRUE(queue.isFinished());
    queue.chooseRandom();
    queue.start();
    EXPECT_FALSE(queue.isFinished());
    EXPECT_EQ(log.back(), "third apply");
}

TEST_F(Appearance, CrossFliesEachChipInFromItsQuarterAndTheCentreChipStartsAtItsCorner) {
    // 3 columns and 3 rows (0..2): the centre (1.5, 1.5) is the chip of cell (1, 1).
    start(3, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RGB", "GBR"})));
    finishAppearance();
    ChipAppearenceCross cross(0.85f);
    cross.apply(field.get());
    const auto& entries = cross.getEntries();
    ASSERT_EQ(entries.size(), 6u);  // rows 1 and 2, from the left
    // The centre chip: no flight to the corner, 0.5 / 0.85 s to its place, 0.25 / 0.85 s at rest.
    const ChipAppearence::Entry& centre = entries[1];
    EXPECT_EQ(centre.target, &chipAt(1, 1)->position);
    EXPECT_FLOAT_EQ(durations(centre)[0], 0.0f);
    EXPECT_NEAR(durations(centre)[1], 0.588f, 0.001f);
    EXPECT_NEAR(durations(centre)[2], 0.294f, 0.001f);
    // On this board every chip is at or below the centre row: left and right bottom quarters.
    struct Case {
        size_t entry;
        V2 far, corner;
    } cases[] = {
        {0, V2(-3, 6), V2(0, 3)},  // (0.5, 1.5)
        {1, V2(6, 6), V2(3, 3)},   // the centre counts as right and bottom
        {2, V2(6, 6), V2(3, 3)},
        {3, V2(-3, 6), V2(0, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key(entries[c.entry], 0), c.far) << c.entry;
        EXPECT_EQ(key(entries[c.entry], 1), c.corner) << c.entry;
        EXPECT_EQ(key(entries[c.entry], 2), *entries[c.entry].target) << c.entry;
    }
    // A corner chip of a larger board is the slowest to reach its corner: r = 1 there.
    TearDown();
    SetUp();
    start(4, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RGBR", "GBRG", "BRGB"})));
    finishAppearance();
    ChipAppearenceCross wide(0.85f);
    wide.apply(field.get());
    const ChipAppearence::Entry& topLeft = wide.getEntries().front();
    const ChipAppearence::Entry& topRight = wide.getEntries()[3];
    EXPECT_EQ(key(topRight, 0), V2(8, -4));
    EXPECT_EQ(key(topRight, 1), V2(4, 0));
    const float r = (V2(2, 2) - V2(0.5f, 1.5f)).length() / V2(2, 2).length();
    EXPECT_NEAR(durations(topLeft)[0], 0.25f / 0.85f * r * r, 1e-6f);
    EXPECT_EQ(key(topLeft, 0), V2(-4, -4));
    EXPECT_EQ(key(topLeft, 1), V2(0, 0));
}

TEST_F(Appearance, LineStartsTheChipsOneAfterAnotherFromAboveTheBoard) {
    // The default board: 21 columns, rows 0..15.
    start(21, 15);
    std::vector<std::string> rows(15, std::string(21, 'R'));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < 21; ++x)
            rows[y][x] = "RGB"[(x + y) % 3];
    ASSERT_TRUE(load(boardtest::levelFromMap(rows)));
    finishAppearance();
    ChipAppearenceLine line(0.85f);
    line.apply(field.get());
    const auto& entries = line.getEntries();
    ASSERT_EQ(entries.size(), 21u * 15u);
    const float d = 0.25f / 0.85f;
    const float step = (2 * d + d / 336.0f) / 100.0f;
    EXPECT_NEAR(step, 0.00589f, 0.00001f);
    for (size_t i : {size_t(0), size_t(1), size_t(2), size_t(100), entries.size() - 1}) {
        const std::vector<float> f = durations(entries[i]);
        ASSERT_EQ(f.size(), 4u);
        EXPECT_NEAR(f[0], step * float(i), 1e-4f) << i;
        EXPECT_NEAR(f[1], d / 336.0f, 1e-7f);
        EXPECT_NEAR(f[2], d, 1e-6f);
        EXPECT_EQ(f[3], 0.0f);
        EXPECT_EQ(key(entries[i], 0), V2(10.5f, -8.0f));
        EXPECT_EQ(key(entries[i], 1), V2(10.5f, -8.0f));
        EXPECT_EQ(key(entries[i], 2), V2(10.5f, 0.0f));
    }
    // Every chip waits above the board, then lands exactly on its place; finished entries go.
    Chip* last = chipAt(20, 15);
    line.update(0.0f);
    EXPECT_EQ(last->position, V2(10.5f, -8.0f));
    int frames = 0;
    while (!line.isFinished() && frames < 1000) {
        line.update(kFrame);
        ++frames;
    }
    EXPECT_TRUE(line.getEntries().empty());
    EXPECT_EQ(last->position, V2(20.5f, 15.5f));
    EXPECT_EQ(chipAt(0, 1)->position, V2(0.5f, 1.5f));
    // The last chip leaves after 314 steps and needs d more: about 2.14 s in 0.016 s frames.
    EXPECT_NEAR(frames * kFrame, step * 314 + d / 336.0f + d, 0.02f);
}

TEST_F(Appearance, MixingKeepsTheChipsAndLeavesAPairOfTheFirstGroupWhereTheFirstPairStood) {
    // No two chips of one colour touch; red is the first group with two plain chips. The first
    // plain chip with a plain right neighbour is (0, 1): red chips end in (0, 1) and (1, 1).
    start(4, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RGBR", "GBRG", "BRGB"}, R"("Simple_R", "Simple_G", "Simple_B")")));
    settle();
    ASSERT_FALSE(hasMove());
    const std::string before = colours();
    for (uint32_t seed : {1u, 7u, 12345u}) {
        TK::setFixedRandomSeed(seed);
        ASSERT_TRUE(field->mixChipsForMove());
        ASSERT_FALSE(field->isAppearanceFinished());
        // Asked again while the chips fly: nothing new starts.
        const ChipAppearence* mixing = field->getAppearanceQueue()->getAppearance(0);
        EXPECT_TRUE(field->mixChipsForMove());
        EXPECT_EQ(field->getAppearanceQueue()->getAppearance(0), mixing);
        // The board waits (no clicks) until every chip has landed, then relinks them.
        int frames = 0;
        while (!field->isAppearanceFinished() && frames < 1000) {
            field->update(kFrame);
            ++frames;
        }
        field->update(kFrame);
        field->update(kFrame);
        EXPECT_EQ(colours(), before) << "seed " << seed;
        EXPECT_EQ(chipAt(0, 1)->group, 0) << picture(*field);
        EXPECT_EQ(chipAt(1, 1)->group, 0) << picture(*field);
        EXPECT_TRUE(hasMove());
        for (int y = 1; y <= 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(chipAt(x, y)->position, V2(x + 0.5f, y + 0.5f));
    }
}

TEST_F(Appearance, MixingPathsSwingBelowAroundTheNearerSideAndOverTheTop) {
    start(4, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RGBR", "GBRG", "BRGB"})));
    settle();
    ChipMixing mixing(0, 0.85f);
    mixing.apply(field.get());
    ASSERT_EQ(mixing.getEntries().size(), 12u);
    const float W = 4, R = 4, T = 0.85f;
    for (const ChipAppearence::Entry& entry : mixing.getEntries()) {
        const V2 x = *entry.target;
        const std::vector<float> f = durations(entry);
        ASSERT_EQ(f.size(), 7u);
        const float a = std::fabs(x.x - W) / W, b = std::fabs(x.y - R) / R;
        EXPECT_NEAR(f[0], a * b * T * 0.95f + 0.025f, 1e-6f);
        EXPECT_NEAR(f[1], 0.25f * T, 1e-6f);
        EXPECT_EQ(key(entry, 0), x);
        EXPECT_EQ(key(entry, 1), V2(x.x, R + 5));
        const float side = x.x < W / 2 ? -1.0f : W + 1.0f;
        EXPECT_EQ(key(entry, 2), V2(side, R / 2));
        EXPECT_EQ(key(entry, 3), V2(side, -1));
        EXPECT_EQ(key(entry, 4), V2(W / 2, -1));
        EXPECT_EQ(key(entry, 5), key(entry, 6));
    }
    // The chip of the bottom-right cell leaves first, just after 0.025 s.
    const auto bottomRight = std::find_if(mixing.getEntries().begin(), mixing.getEntries().end(),
                                          [&](const ChipAppearence::Entry& e) { return e.target == &chipAt(3, 3)->position; });
    ASSERT_NE(bottomRight, mixing.getEntries().end());
    EXPECT_NEAR(durations(*bottomRight)[0], 0.025f + 0.5f / 4 * 0.5f / 4 * T * 0.95f, 1e-6f);
    EXPECT_LT(durations(*bottomRight)[0], 0.04f);
}

TEST_F(Appearance, NoGroupWithTwoPlainChipsMeansNoMixing) {
    // One plain chip per colour; the chained and wall chips are not plain.
    start(4, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RGBW", "rgbD"})));
    settle();
    EXPECT_FALSE(field->mixChipsForMove());
    EXPECT_TRUE(field->isAppearanceFinished());
    EXPECT_EQ(field->getAppearanceQueue()->getCount(), 2u);  // the level's appearances, untouched
    // Mixing a board with a pair but nothing to swap it with: every chip lands where it was, or
    // trades places with another plain chip.
    TearDown();
    SetUp();
    start(3, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RWR", "DbD"})));
    settle();
    const std::string before = picture(*field);
    EXPECT_TRUE(field->shuffle());
    finishAppearance();
    frames(2);
    EXPECT_EQ(picture(*field), before);
}

}  // namespace
