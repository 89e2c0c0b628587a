/*
 * Small value types that are copied freely and own nothing. Rect is built from Vec2 and Size, and
 * AffineTransform maps both points and rectangles. The colour types go from 8-bit channels to
 * floats in one direction only. Default values are usable as they are: zero vectors and sizes,
 * opaque white, and the identity transform.
 */
#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms in 32-bit floats.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught; in IEEE floats it yields infinities or NaN, which then spread
    // through later positions.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison without tolerance, so two positions computed in different ways may differ
    // in the last bit. Use distance for "close enough".
    constexpr bool operator==(const Vec2&) const = default;

    // For (3, 4) this is the root of 9 + 16, which is 5. It is not constexpr because std::sqrt is
    // not.
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// The origin is the lower corner on both axes only while the size is not negative. With a negative
// width getMaxX falls below getMinX, and containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }

    // Both tests include the edges.
    constexpr bool containsPoint(Vec2 p) const {
        // Neighbouring rectangles both claim a shared edge: x = 10 lies in 0..10 and also in
        // 10..20.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Tests for a gap on either axis and negates it. Spans 0..10 and 10..20 have no gap, so
        // they count as touching.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWith(const Rect& r) const;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    // Only declared here, because the type is still incomplete inside its own body and cannot hold
    // constexpr members of itself.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(Color3B c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B&) const = default;
    static const Color4B WHITE, BLACK, TRANSPARENT;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Dividing by 255 maps the full channel to exactly 1, while 128 becomes about 0.502. Being
    // explicit, the change of range stays visible at the call.
    explicit Color4F(Color4B c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F&) const = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    // The empty braces take the member defaults, so those defaults must stay the identity.
    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    // With a = 0, b = 1, c = -1, d = 0 and tx = 5, the point (1, 0) turns to (0, 1) and then
    // shifts to (5, 1).
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Axis-aligned box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after `first`: result(p) = this(first(p)).
    AffineTransform after(const AffineTransform& first) const;
    // Mathematically this exists only while a*d - b*c is not zero; a scale of 0 on one axis
    // already rules it out.
    AffineTransform inverse() const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
