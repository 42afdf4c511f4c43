/*
 * A pair of 32-bit integers that starts at (0, 0) and is compared exactly; dividing it truncates
 * each component toward zero, so (-3, 5) / 2 gives (-1, 2), and the divisor must not be 0.
 */
#pragma once
#include <cstdint>

namespace TK {

// Integer point or size.
struct Point {
    int32_t x = 0;
    int32_t y = 0;

    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}

    Point& assign(const Point& o) {
        x = o.x;
        y = o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Integer division of both components.
    Point operator/(int32_t d) const { return Point(x / d, y / d); }

    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

}  // namespace TK
