#pragma once
// Two bounds and a random draw between them. One random number drives every component, so a draw
// lies on the segment between the bounds, not in the box they span.
#include "Random.h"
#include "Vector2.h"
#include "nvp.h"

namespace TK {

template <class T>
class ValueRange;

template <>
class ValueRange<Vector2<float>> {
public:
    ValueRange() = default;
    ValueRange(const Vector2<float>& minVal, const Vector2<float>& maxVal) : mMinVal(minVal), mMaxVal(maxVal) {}
    ValueRange(const ValueRange&) = default;
    ValueRange& operator=(const ValueRange&) = default;
    virtual ~ValueRange() = default;

    // One draw of the engine generator.
    Vector2<float> getRandomValue() const {
        const double r = TK::rand() / 32767.0;
        return Vector2<float>(static_cast<float>(mMinVal.x + (mMaxVal.x - mMinVal.x) * r),
                              static_cast<float>(mMinVal.y + (mMaxVal.y - mMinVal.y) * r));
    }

    template <class Archive>
    void serialize(Archive& ar) {
        if constexpr (!Archive::isLoading())
            ar.top().append_attribute("class_name") = "";
        ar & make_nvp("mMinVal", mMinVal);
        ar & make_nvp("mMaxVal", mMaxVal);
    }

    Vector2<float> mMinVal;
    Vector2<float> mMaxVal;
};

}  // namespace TK
