#pragma once
// Where a monkey's aimed touch lands: the centres of the nodes a player can
// see in the running scene.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace host {

struct Target {
    engine::Node* node = nullptr;
    engine::Vec2 centre;  // design points, inside the design area
};

// Nodes under `root` (root included) that are visible with every ancestor,
// have a non-zero scale along the way and a content box meeting `area`, in
// tree order. The centre of a box poking out of the area is pulled inside it.
std::vector<Target> visibleTargets(engine::Node* root, const engine::Rect& area);

// The name the watch-video popup, a plain layer, is listed under among the layers seen.
inline constexpr const char* kWatchVideoPopup = "watch-video popup";

// The watch-video popup's Yes button when the popup is fully open (its
// parent at scale 1, the title beside it), else null.
engine::Node* openWatchVideoYes(engine::Node* root);

// Class names of the layers in the tree (popups and overlays), excluding
// the engine's own plain ones.
void collectLayerClasses(engine::Node* root, std::vector<std::string>& into);

}  // namespace host
