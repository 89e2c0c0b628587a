#pragma once
// The thumbnails of a free-choice scene's item panel, grouped by category:
// one category is shown at a time, the others sit at scale 0 (an empty box,
// never hit). Hiding stops a thumbnail's own actions first, so that a tap
// pulse still running cannot scale a hidden thumbnail back up over the next
// category's.

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ThumbnailPanel {
public:
    struct Hit {
        int category = 0;  // 1-based
        int index = 0;     // 1-based within the category
    };

    // Appends `thumb` to `category` (1-based); a null sprite is ignored.
    void add(int category, engine::Sprite* thumb);
    engine::Sprite* thumb(int category, int index) const;
    int count(int category) const;

    void hideAll();
    // Gives the category's thumbnails the scale (sx, sy).
    void show(int category, float sx, float sy);
    // The first shown thumbnail under `point` (a point of `space`, where the
    // thumbnails are drawn), index-major: thumbnail k of every category
    // before thumbnail k + 1.
    std::optional<Hit> hit(const engine::Vec2& point, const engine::Node* space) const;

private:
    std::vector<std::vector<engine::Sprite*>> categories_;
};
