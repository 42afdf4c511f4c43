/*
 * Chooses the start offset of a new particle for each emitter shape and writes it into the pool
 * slot the caller names, touching only the position. Random fractions come from one shared helper,
 * so the order of the calls decides which draw feeds which coordinate.
 */
#include "ParticleEmitterShapes.h"

#include <cmath>

#include "Random.h"

namespace TK {

namespace {

constexpr double kPi = 3.14159265358979323846;

double fraction() { return TK::rand() / 32767.0; }

}  // namespace

void ParticlePointEmitter::placeParticle(int index) { getParticle(index).position = Vector2<float>(0.0f, 0.0f); }

void ParticleBoxEmitter::placeParticle(int index) {
    // The turn is about offset (0, 0), not the rectangle's middle: at 90 degrees the point (10, 0)
    // goes to (0, 10).
    const double a = mRectAngle * kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double x = mRect.left + (double(mRect.right) - mRect.left) * fraction();
    const double y = mRect.top + (double(mRect.bottom) - mRect.top) * fraction();
    getParticle(index).position = Vector2<float>(static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c));
}

void ParticleQuadEmitter::placeParticle(int index) {
    struct P {
        double x, y;
    };
    const double u = fraction();
    const double v = fraction();
    const P lt{mPointLeftTop.x, mPointLeftTop.y}, lb{mPointLeftBottom.x, mPointLeftBottom.y};
    const P rt{mPointRightTop.x, mPointRightTop.y}, rb{mPointRightBottom.x, mPointRightBottom.y};
    // A and B lie on the left and right edges at v, C and D on the top and bottom edges at u. For
    // a square from (0, 0) to (10, 10) with left top at the origin, u = 0.25 and v = 0.5 give t =
    // 0.5 and the point (2.5, 5).
    const P a{lb.x + (lt.x - lb.x) * v, lb.y + (lt.y - lb.y) * v};
    const P b{rb.x + (rt.x - rb.x) * v, rb.y + (rt.y - rb.y) * v};
    const P c{lt.x + (rt.x - lt.x) * u, lt.y + (rt.y - lt.y) * u};
    const P d{lb.x + (rb.x - lb.x) * u, lb.y + (rb.y - lb.y) * u};
    const double denominator = (b.y - a.y) * (c.x - d.x) - (b.x - a.x) * (c.y - d.y);
    double t = 0.0;
    // Parallel lines (a degenerate quadrilateral) have no crossing: the particle starts at D.
    if (denominator != 0.0)
        t = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / denominator;
    // A denominator close to zero can still overflow the quotient, so this case falls back to D
    // too.
    if (!std::isfinite(t))
        t = 0.0;
    getParticle(index).position =
        Vector2<float>(static_cast<float>(d.x + (c.x - d.x) * t), static_cast<float>(d.y + (c.y - d.y) * t));
}

void ParticleCircleEmitter::placeParticle(int index) {
    const double angle = fraction() * static_cast<double>(static_cast<float>(kPi) * 2.0f);
    const double distance = fraction() * mRadius;
    getParticle(index).position =
        Vector2<float>(static_cast<float>(std::cos(angle) * distance), static_cast<float>(std::sin(angle) * distance));
}

}  // namespace TK
