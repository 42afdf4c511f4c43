#pragma once
// Signed distances (negative inside, in pixels) the art tools draw their shapes from, and the
// coverage of a pixel at such a distance from a shape's edge.
#include <algorithm>
#include <cmath>

namespace tools {

// Coverage of a pixel whose centre lies at signed distance d from a shape's edge: 1 inside, 0
// outside and a ramp `soft` pixels wide centred on the edge.
inline float edgeCoverage(float d, float soft = 1.0f) { return std::clamp(0.5f - d / soft, 0.0f, 1.0f); }

// A disc of radius r around (cx, cy).
inline float circleDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// A ring of radius r around (cx, cy), `thickness` wide.
inline float ringDistance(float x, float y, float cx, float cy, float r, float thickness) {
    return std::fabs(std::hypot(x - cx, y - cy) - r) - thickness * 0.5f;
}

// A stroke `thickness` wide along the segment (ax, ay)-(bx, by), with round ends.
inline float strokeDistance(float x, float y, float ax, float ay, float bx, float by, float thickness) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + dx * t), y - (ay + dy * t)) - thickness * 0.5f;
}

// An upright square around (cx, cy), `half` from its centre to each side.
inline float squareDistance(float x, float y, float cx, float cy, float half) {
    return std::max(std::fabs(x - cx), std::fabs(y - cy)) - half;
}

// A box around (cx, cy) whose straight sides end halfW and halfH from its centre, grown by `round`
// with round corners (so it reaches halfW + round to each side).
inline float roundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float round) {
    const float qx = std::max(std::fabs(x - cx) - halfW, 0.0f);
    const float qy = std::max(std::fabs(y - cy) - halfH, 0.0f);
    return std::hypot(qx, qy) - round;
}

}  // namespace tools
