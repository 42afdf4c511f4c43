#pragma once
// A value over a normalised time given in whole percent (0 at the start of a life, 100 at its
// end): lines of (time, value) points joined by straight segments and held flat outside them.
// Only line 0 is ever built; the first evaluation samples it at 0, 4, ..., 96 into a table that
// later evaluations interpolate. Instantiated for float and TK::Color; colours use the engine's
// 8-bit channel arithmetic (wrapping sums, (a * b) >> 8 products), so a white line comes back
// slightly darker, exactly as the effects were tuned with.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "Assert.h"
#include "Color.h"
#include "nvp.h"

namespace TK {

namespace curvemath {

// prev * w + next * (1 - w), for the weight w of prev.
inline float blend(float prev, float next, float w) { return prev * w + next * (1.0f - w); }
inline Color blend(const Color& prev, const Color& next, float w) { return Color::mix(next, prev, w); }
inline float zero(float) { return 0.0f; }
inline Color zero(const Color&) { return Color(); }
// The value whose every channel is n (n itself for floats).
inline float uniform(float, int n) { return static_cast<float>(n); }
inline Color uniform(const Color&, int n) { return Color(n, n, n, n); }

}  // namespace curvemath

template <class T>
class TimedValueInterval {
public:
    static constexpr int kSamples = 25;

    // One point of a line.
    class timevalue {
    public:
        timevalue() = default;
        timevalue(int t, const T& v) : time(t), value(v) {}
        timevalue(const timevalue&) = default;
        timevalue& operator=(const timevalue&) = default;
        virtual ~timevalue() = default;

        template <class Archive>
        void serialize(Archive& ar) {
            ar & make_nvp("time", time);
            ar & make_nvp("value", value);
        }

        int time = 0;
        T value = T();
    };
    using Line = std::vector<timevalue*>;

    // No lines; one claimed. Used before a curve is read.
    TimedValueInterval() : mMinValue(curvemath::zero(T())), mMaxValue(curvemath::uniform(T(), 100)) {}
    // A flat line at the middle of minimum and maximum (for one line), from time 0 to 100.
    TimedValueInterval(int linesCount, const T& minimum, const T& maximum)
        : mLinesCount(linesCount), mMinValue(minimum), mMaxValue(maximum) {
        buildDefaultLines();
    }
    TimedValueInterval(const TimedValueInterval& other) { *this = other; }
    TimedValueInterval& operator=(const TimedValueInterval& other) {
        if (this == &other)
            return *this;
        mLinesCount = other.mLinesCount;
        mMinValue = other.mMinValue;
        mMaxValue = other.mMaxValue;
        mSingleLine = other.mSingleLine;
        mStale = true;
        clear();
        mValues.resize(static_cast<size_t>(std::max(0, mLinesCount)));
        for (size_t i = 0; i < other.mValues.size(); ++i) {
            if (i >= mValues.size())
                mValues.emplace_back();
            for (const timevalue* p : other.mValues[i])
                mValues[i].push_back(new timevalue(*p));
        }
        return *this;
    }
    virtual ~TimedValueInterval() { clear(); }

    // Appends a point to line 0 (the only line supported).
    void addValue(int line, int time, const T& value) {
        if (line != 0)
            reportAssert("TK", "[TimedValueInterval] Only one line supported", __FILE__, __LINE__);
        if (mValues.empty())
            mValues.emplace_back();
        mValues[0].push_back(new timevalue(time, value));
    }

    // Deletes every point and removes every line; the claimed line count stays.
    void clear() {
        for (Line& line : mValues)
            for (timevalue* p : line)
                delete p;
        mValues.clear();
    }

    // The uncached value of a line at time t. A line the curve does not hold counts as empty.
    T evaluateLine(int line, int t) const {
        if (line >= mLinesCount || line < 0)
            reportAssert("TK", "", __FILE__, __LINE__);
        if (static_cast<size_t>(line) >= mValues.size() || mValues[line].empty())
            return curvemath::zero(T());
        const Line& points = mValues[line];
        if (points.size() == 1)
            return points[0]->value;
        const timevalue* prev = points[0];
        for (const timevalue* p : points)
            if (p->time < prev->time)
                prev = p;
        for (const timevalue* p : points)
            if (p->time <= t && p->time >= prev->time)
                prev = p;
        const timevalue* next = nullptr;
        for (const timevalue* p : points)
            if (p->time > t && (!next || p->time < next->time))
                next = p;
        if (!next)
            next = prev;
        const int span = next->time - prev->time;
        if (span == 0)
            return prev->value;
        const float w = static_cast<float>(next->time - t) / static_cast<float>(span);
        return curvemath::blend(prev->value, next->value, w);
    }

    // The cached value: the first call samples its line; every later call reads those samples.
    T getValue(int line, int t) {
        if (mStale) {
            for (int k = 0; k < kSamples; ++k)
                mSamples[k] = evaluateLine(line, 4 * k);
            mStale = false;
        }
        const int i0 = std::clamp(t >> 2, 0, kSamples - 1);
        const int i1 = std::clamp(i0 + 1, 0, kSamples - 1);
        const float w = i0 == i1 ? 1.0f : static_cast<float>(t - 4 * i0) * 0.25f;
        return curvemath::blend(mSamples[i1], mSamples[i0], w);
    }

    int getLinesCount() const { return mSingleLine ? std::min(1, mLinesCount) : mLinesCount; }

    // The mean over the lines in use; a curve claiming no line counts as one empty line.
    T getAverageValue(int t) {
        const int count = getLinesCount();
        if (count < 1)
            return curvemath::zero(T());
        T sum = getValue(0, t);
        for (int i = 1; i < count; ++i)
            sum += getValue(i, t);
        if (count == 1)
            return sum;
        return sum / curvemath::uniform(T(), count);
    }

    template <class Archive>
    void serialize(Archive& ar) {
        if constexpr (Archive::isLoading())
            clear();
        else
            ar.top().append_attribute("class_name") = "";
        ar & make_nvp("mValues", mValues);
        ar & make_nvp("mLinesCount", mLinesCount);
        ar & make_nvp("mMinValue", mMinValue);
        ar & make_nvp("mMaxValue", mMaxValue);
        ar & make_nvp("mSingleLine", mSingleLine);
    }

    // Lines actually held (a read file may hold fewer than it claims).
    size_t getStoredLinesCount() const { return mValues.size(); }
    const std::vector<Line>& getLines() const { return mValues; }
    const T& getMinValue() const { return mMinValue; }
    const T& getMaxValue() const { return mMaxValue; }
    bool isSingleLine() const { return mSingleLine; }
    void setSingleLine(bool single) { mSingleLine = single; }

private:
    void buildDefaultLines() {
        clear();
        if (mLinesCount > 0)
            mValues.resize(static_cast<size_t>(mLinesCount));
        const T d = mMaxValue - mMinValue;
        const T s = mLinesCount > 0 ? d / curvemath::uniform(T(), mLinesCount) : curvemath::zero(T());
        const T half = d / curvemath::uniform(T(), 2);
        for (int i = 0; i < mLinesCount; ++i) {
            const T v = mMinValue + (half - s * curvemath::uniform(T(), i));
            // Only line 0 is built: further lines stay empty rather than stopping the program.
            if (i == 0) {
                addValue(i, 0, v);
                addValue(i, 100, v);
            }
        }
    }

    std::vector<Line> mValues;
    int mLinesCount = 1;
    T mMinValue;
    T mMaxValue;
    bool mSingleLine = false;
    T mSamples[kSamples] = {};
    bool mStale = true;
};

}  // namespace TK
