/*
 * Turns a tap into a pixel of the fill sprite's page. fillBoxOf first builds the box from position
 * and scaled size; pagePixelOf then divides the tap's distance from the left and top edges by the
 * scale. The work is done in double so that oversized values can be refused before a cast to int.
 */
#include "imaging/FillBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace imaging {
namespace {

bool inIntRange(double v) {
    return std::isfinite(v) && v >= static_cast<double>(std::numeric_limits<int>::min()) &&
           v <= static_cast<double>(std::numeric_limits<int>::max());
}

}  // namespace

std::optional<FillBox> fillBoxOf(engine::Vec2 position, engine::Size contentSize, float scaleX, float scaleY) {
    // Negated so that a NaN scale is refused too.
    if (!(scaleX > 0.0f) || !(scaleY > 0.0f)) {
        return std::nullopt;
    }
    const double w = std::trunc(static_cast<double>(contentSize.width) * scaleX);
    const double h = std::trunc(static_cast<double>(contentSize.height) * scaleY);
    // An odd size loses a unit here: width 101 gives 50, so a sprite at x 200 spans 150 to 250.
    const double hw = std::floor(w / 2.0);
    const double hh = std::floor(h / 2.0);
    // The position is a float: it is offset in float, as the sprite itself would be.
    const FillBox box{std::trunc(static_cast<double>(position.x - static_cast<float>(hw))),
                      std::trunc(static_cast<double>(position.x + static_cast<float>(hw))),
                      std::trunc(static_cast<double>(position.y - static_cast<float>(hh))),
                      std::trunc(static_cast<double>(position.y + static_cast<float>(hh)))};
    if (!inIntRange(w) || !inIntRange(h) || !inIntRange(box.left) || !inIntRange(box.right) ||
        !inIntRange(box.bottom) || !inIntRange(box.top)) {
        return std::nullopt;
    }
    return box;
}

std::optional<PagePixel> pagePixelOf(engine::Vec2 point, engine::Vec2 position, engine::Size contentSize, float scaleX,
                                     float scaleY, int pixelsWide, int pixelsHigh) {
    const std::optional<FillBox> box = fillBoxOf(position, contentSize, scaleX, scaleY);
    if (!box || pixelsWide <= 0 || pixelsHigh <= 0) {
        return std::nullopt;
    }
    const double x = point.x;
    const double y = point.y;
    if (!(x >= box->left && x <= box->right && y >= box->bottom && y <= box->top)) {
        return std::nullopt;
    }
    // With left 150 and scale 0.5, a tap at x 160.7 is 10 whole units in, hence column 20.
    const double column = std::trunc(std::trunc(x - box->left) / scaleX);
    const double row = std::trunc(std::trunc(box->top - y) / scaleY);
    // A page 100 wide at scale 1 gives column 100 on its right edge, which is clamped to 99.
    return PagePixel{static_cast<int>(std::clamp(column, 0.0, static_cast<double>(pixelsWide - 1))),
                     static_cast<int>(std::clamp(row, 0.0, static_cast<double>(pixelsHigh - 1)))};
}

}  // namespace imaging
