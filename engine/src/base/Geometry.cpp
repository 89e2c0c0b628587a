/*
 * Defines the colour constants, rectangle union and the 2D affine transform operations. Transforms
 * map x to a*x + c*y + tx and y to b*x + d*y + ty, and composition and inversion both depend on
 * that layout.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::TRANSPARENT{0, 0, 0, 0};

// Returns the smallest rectangle covering both, including any gap: (0, 0, 2, 2) and (5, 5, 1, 1)
// give (0, 0, 6, 6).
Rect Rect::unionWith(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, because rotation or shear can make any of them the extreme one.
    // The result is the upright bounding box, not the rotated shape.
    const Vec2 p1 = apply(Vec2{r.getMinX(), r.getMinY()});
    const Vec2 p2 = apply(Vec2{r.getMaxX(), r.getMinY()});
    const Vec2 p3 = apply(Vec2{r.getMinX(), r.getMaxY()});
    const Vec2 p4 = apply(Vec2{r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// The result applies f first and this transform second. Moving by 10 after scaling by 2 keeps tx =
// 10; the reverse order would give 20.
AffineTransform AffineTransform::after(const AffineTransform& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    // Computed in double so huge translations keep their precision.
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // A transform that flattens the plane has no inverse, so the result is all zeros and maps each
    // point to the origin.
    if (det == 0.0) {
        return {0, 0, 0, 0, 0, 0};
    }
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone through the inverted matrix: scale 2 with tx = 10 gives ia = 0.5 and
    // itx = -5.
    const double itx = -(ia * tx + ic * ty);
    const double ity = -(ib * tx + id * ty);
    return {static_cast<float>(ia), static_cast<float>(ib),  static_cast<float>(ic),
            static_cast<float>(id), static_cast<float>(itx), static_cast<float>(ity)};
}

}  // namespace engine
