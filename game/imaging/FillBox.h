#pragma once
// Where a tap lands on the fill sprite's page. The sprite's box in its
// parent's space is worked out from its position, content size and scale
// with the anchor taken in the middle, in whole units:
//   w = int(width x scaleX), h = int(height x scaleY),
//   left = int(x - w / 2), right = int(x + w / 2),
//   bottom = int(y - h / 2), top = int(y + h / 2)   (w / 2, h / 2 integer halves).
// A point inside the box, edges included, lands on pixel
//   (int(int(px - left) / scaleX), int(int(top - py) / scaleY)),
// row 0 at the top, kept on the page: a point on the right or bottom edge
// lands on the last column or row.

#include <optional>

#include "engine/base/Geometry.h"

namespace imaging {

struct FillBox {
    double left = 0, right = 0, bottom = 0, top = 0;
};

struct PagePixel {
    int x = 0;
    int y = 0;
    bool operator==(const PagePixel&) const = default;
};

// Nothing for a scale that is not positive, or a box out of int range (a
// sprite parked far off the screen).
std::optional<FillBox> fillBoxOf(engine::Vec2 position, engine::Size contentSize, float scaleX, float scaleY);

// The pixel of a page of pixelsWide x pixelsHigh under `point` (in the
// parent's space), or nothing when the point lies outside the sprite's box.
std::optional<PagePixel> pagePixelOf(engine::Vec2 point, engine::Vec2 position, engine::Size contentSize, float scaleX,
                                     float scaleY, int pixelsWide, int pixelsHigh);

}  // namespace imaging
