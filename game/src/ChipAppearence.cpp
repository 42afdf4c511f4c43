/*
 * Moves the chips of a board along timed paths, either to bring them in from outside or to shuffle
 * them. An apply method scans the board and queues one curved animation per moving chip, bound
 * directly to that chip's position; update then advances the animations and drops the finished
 * ones. Because a path ends at a position read during apply, apply has to run while the chips rest
 * in their places, and the chips must outlive their entries. The queue at the end picks one such
 * effect and forwards start, update and the finished test to it.
 */
#include "ChipAppearence.h"

#include <algorithm>
#include <cmath>

#include "Chip.h"
#include "GameField.h"
#include "Random.h"

using V2 = TK::Vector2<float>;

// --- ChipAppearence ---

void ChipAppearence::update(float dt) {
    for (size_t i = 0; i < mEntries.size();) {
        mEntries[i].animation->update(dt);
        // After an erase the next entry slides into slot i, so i advances only when nothing was
        // removed.
        if (mEntries[i].animation->isFinished())
            mEntries.erase(mEntries.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

// An empty list counts as finished, which is also the state after update has dropped the last
// entry.
bool ChipAppearence::isFinished() const {
    for (const Entry& entry : mEntries)
        if (!entry.animation->isFinished())
            return false;
    return true;
}

// Row 0 is skipped. The order is left to right, then down, and the line effect takes its start
// delays from it.
std::vector<Chip*> ChipAppearence::scanChips(GameField* field) {
    std::vector<Chip*> chips;
    if (!field || !field->hasCells())
        return chips;
    for (int y = 1; y < field->getRowCount(); ++y)
        for (int x = 0; x < field->getGridWidth(); ++x)
            if (Chip* chip = field->getCell(x, y)->chip)
                chips.push_back(chip);
    return chips;
}

// durations[i] and keys[i] describe the same frame, so the two lists should be equally long;
// surplus keys are ignored.
void ChipAppearence::addPath(Chip* chip, const std::vector<float>& durations, const std::vector<V2>& keys) {
    Entry entry;
    entry.target = &chip->position;
    entry.animation = std::make_unique<TK::SpriteAnimation>();
    TK::SpriteAnimation& animation = *entry.animation;
    animation.setLoop(false);
    animation.setCurved(true);
    animation.bindParameter("position", entry.target, true);
    for (size_t i = 0; i < durations.size(); ++i)
        animation.addFrame(durations[i]);
    for (size_t i = 0; i < keys.size() && i < durations.size(); ++i)
        animation.getParameterKey<V2>("position", static_cast<unsigned>(i)) = keys[i];
    animation.play();
    mEntries.push_back(std::move(entry));
}

// --- ChipAppearenceCross ---

void ChipAppearenceCross::apply(GameField* field) {
    mEntries.clear();
    if (!field)
        return;
    const float W = static_cast<float>(field->getGridWidth());
    const float R = static_cast<float>(field->getRowCount());
    const V2 centre(W / 2.0f, R / 2.0f);
    const float M = centre.length();
    const float T = mTimeFactor;
    for (Chip* chip : scanChips(field)) {
        const V2 p = chip->position;
        // Distance from the centre as a share of the half diagonal. On an 8 by 8 board a chip at
        // (0.5, 1.5) has r * r = 18.5 / 32 = 0.578, so with T = 1 its first frame lasts about
        // 0.145, while chips near the centre start almost at once. The test on M avoids dividing
        // by zero.
        const float r = M > 0.0f ? (centre - p).length() / M : 0.0f;
        // The quadrant decides the entry: that same chip comes from (-8, -8) through the corner
        // (0, 0). A chip exactly on a centre line counts as right or lower.
        V2 far, corner;
        if (centre.x > p.x && centre.y > p.y) {
            far = V2(-W, -R);
            corner = V2(0.0f, 0.0f);
        } else if (centre.x <= p.x && centre.y > p.y) {
            far = V2(2.0f * W, -R);
            corner = V2(W, 0.0f);
        } else if (centre.x > p.x && centre.y <= p.y) {
            far = V2(-W, 2.0f * R);
            corner = V2(0.0f, R);
        } else {
            far = V2(2.0f * W, 2.0f * R);
            corner = V2(W, R);
        }
        addPath(chip, {0.25f / T * r * r, 0.5f / T, 0.25f / T}, {far, corner, p});
    }
}

// --- ChipAppearenceLine ---

void ChipAppearenceLine::apply(GameField* field) {
    mEntries.clear();
    if (!field)
        return;
    const float W = static_cast<float>(field->getGridWidth());
    const float R = static_cast<float>(field->getRowCount());
    // The time factor divides here and in the cross effect, so a larger one is faster and zero is
    // not allowed; in ChipMixing it multiplies.
    const float d = 0.25f / mTimeFactor;
    const float e = d / (W * R);
    float start = 0.0f;
    const V2 above(W / 2.0f, -R / 2.0f);
    const V2 edge(W / 2.0f, 0.0f);
    for (Chip* chip : scanChips(field)) {
        // The first two keys are the same point, so the chip waits above the board for its start
        // time. With W = R = 8 and a factor of 1, each chip starts about 0.005 after the previous
        // one.
        addPath(chip, {start, e, d, 0.0f}, {above, above, edge, chip->position});
        start += (2.0f * d + e) / 100.0f;
    }
}

// --- ChipMixing ---

void ChipMixing::move(GameField* field, Chip* chip, const V2& destination) {
    const float W = static_cast<float>(field->getGridWidth());
    const float R = static_cast<float>(field->getRowCount());
    const float T = mTimeFactor;
    const V2 x = chip->position;
    // a shrinks towards the right edge and b towards the bottom, so the lower right leaves first.
    // With W = R = 8 and T = 1, a chip at (7.5, 7.5) waits about 0.029 and one at (0.5, 1.5) about
    // 0.749.
    const float a = std::fabs(x.x - W) / W;
    const float b = std::fabs(x.y - R) / R;
    const bool left = x.x < W / 2.0f;
    const float side = left ? -1.0f : W + 1.0f;
    // The route drops below the board, rises outside the nearer side and enters from above the
    // middle. The two 0.25 steps at the end are not scaled by T.
    addPath(chip, {a * b * T * 0.95f + 0.025f, 0.25f * T, 0.175f * T, 0.125f * T, 0.25f, 0.25f, 0.0f},
            {x, V2(x.x, R + 5.0f), V2(side, R / 2.0f), V2(side, -1.0f), V2(W / 2.0f, -1.0f), destination,
             destination});
}

void ChipMixing::apply(GameField* field) {
    TK::srand(TK::randomSeed());
    mEntries.clear();
    if (!field || !field->hasCells())
        return;
    struct Record {
        Chip* chip;
        bool free;
    };
    // A record is free until its chip's move is settled, which keeps any chip from getting two
    // paths.
    std::vector<Record> records;
    for (Chip* chip : scanChips(field))
        records.push_back({chip, true});
    auto plain = [field](const Chip* chip) { return chip && field->isPlainSimpleChip(chip); };

    // A neighbouring pair of plain chips: the first plain chip with a plain right neighbour, else
    // with a plain lower neighbour.
    Chip* first = nullptr;
    // The search stops at the first hit in scan order, and a right neighbour wins over a lower
    // one.
    Chip* second = nullptr;
    for (int y = 1; y < field->getRowCount() && !first; ++y)
        for (int x = 0; x < field->getGridWidth() && !first; ++x) {
            Chip* chip = field->getCell(x, y)->chip;
            if (!plain(chip))
                continue;
            const Cell* right = field->getCell(x + 1, y);
            const Cell* below = field->getCell(x, y + 1);
            if (right && plain(right->chip)) {
                first = chip;
                second = right->chip;
            } else if (below && plain(below->chip)) {
                first = chip;
                second = below->chip;
            }
        }

    // Up to two other plain chips of group mGroup trade places with the pair. When both are found,
    // two plain chips of that group end up side by side.
    if (first) {
        Chip* pair[2] = {first, second};
        int placed = 0;
        for (Record& record : records) {
            if (placed == 2)
                break;
            if (!record.free || record.chip == first || record.chip == second || !plain(record.chip) ||
                record.chip->group != mGroup)
                continue;
            Chip* other = pair[placed++];
            const V2 here = record.chip->position;
            move(field, record.chip, other->position);
            move(field, other, here);
            record.free = false;
        }
        // The pair is closed to the random swaps below, whether or not both trades were made.
        for (Record& record : records)
            if (record.chip == first || record.chip == second)
                record.free = false;
    }

    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        Record& record = records[i];
        if (!record.free)
            continue;
        record.free = false;
        const size_t after = count - i - 1;
        // Without a free record after i no draw is made, which also keeps the modulo below from
        // dividing by zero for the last record.
        bool freeAfter = false;
        for (size_t j = i + 1; j < count && !freeAfter; ++j)
            freeAfter = records[j].free;
        Record* partner = nullptr;
        if (plain(record.chip) && freeAfter) {
            // Draws can hit taken or special chips, so they are limited to count + 1. With 10
            // records and i = 3, each draw picks among indexes 4 to 9.
            for (size_t draws = 0; draws <= count && !partner; ++draws) {
                Record& candidate = records[i + 1 + static_cast<size_t>(TK::rand()) % after];
                if (candidate.free && plain(candidate.chip))
                    partner = &candidate;
            }
        }
        if (partner) {
            partner->free = false;
            const V2 here = record.chip->position;
            move(field, record.chip, partner->chip->position);
            move(field, partner->chip, here);
        } else {
            // Special chips and those without a partner still fly the whole route, but return to
            // their own place.
            move(field, record.chip, record.chip->position);
        }
    }
}

// --- ChipAppearenceQueue ---

void ChipAppearenceQueue::chooseRandom() {
    const int count = static_cast<int>(mAppearances.size());
    if (count == 0) {
        mCurrent = 0;
        return;
    }
    // A draw equal to RAND_MAX_15 would give count itself, for example 3 with three effects, so
    // the result is capped at the last index.
    mCurrent = std::min(TK::rand() * count / TK::RAND_MAX_15, count - 1);
}

void ChipAppearenceQueue::start() {
    if (mCurrent >= 0 && mCurrent < static_cast<int>(mAppearances.size()))
        mAppearances[static_cast<size_t>(mCurrent)]->apply(mField);
}

void ChipAppearenceQueue::update(float dt) {
    if (mCurrent >= 0 && mCurrent < static_cast<int>(mAppearances.size()))
        mAppearances[static_cast<size_t>(mCurrent)]->update(dt);
}

bool ChipAppearenceQueue::isFinished() const {
    // With nothing to play the queue reports finished, so a caller waiting for it is not held up.
    if (mCurrent < 0 || mCurrent >= static_cast<int>(mAppearances.size()))
        return true;
    return mAppearances[static_cast<size_t>(mCurrent)]->isFinished();
}
