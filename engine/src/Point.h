#pragma once
#include <cstdint>

namespace TK {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

}  // namespace TK
