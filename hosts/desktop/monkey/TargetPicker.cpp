/*
 * Reads the scene tree to find what a touch could hit and what is on show. visibleTargets and
 * openWatchVideoYes walk down from the root and drop a whole branch at the first hidden or
 * zero-scaled node, while collectLayerClasses visits hidden nodes as well. The node pointers
 * returned are borrowed from the tree and are good only as long as it keeps those nodes.
 */
#include "monkey/TargetPicker.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace host {
namespace {

bool shown(const engine::Node* n) { return n->isVisible() && n->getScaleX() != 0.0f && n->getScaleY() != 0.0f; }

void walk(engine::Node* n, const engine::Rect& area, std::vector<Target>& out) {
    if (!shown(n)) {
        return;  // nothing under a hidden or flattened node is drawn
    }
    const engine::Size size = n->getContentSize();
    // A node without a size is no target itself, but its children are still walked.
    if (size.width > 0.0f && size.height > 0.0f) {
        const engine::Rect box = n->getNodeToWorldTransform().apply(engine::Rect({0.0f, 0.0f}, size));
        if (box.intersectsRect(area)) {
            // A box centred at x 1050 in an area ending at 1000 gets 1000. Because the box meets
            // the area, the clamped point still lies within the box.
            const engine::Vec2 c(std::clamp(box.getMidX(), area.getMinX(), area.getMaxX()),
                                 std::clamp(box.getMidY(), area.getMinY(), area.getMaxY()));
            out.push_back({n, c});
        }
    }
    for (engine::Node* child : n->getChildren()) {
        walk(child, area, out);
    }
}

bool fullyShown(const engine::Node* n) {
    for (; n != nullptr; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0.0f || n->getScaleY() == 0.0f) {
            return false;
        }
    }
    return true;
}

// Searches depth first for a node at exactly scale 1 that has both the title and a visible Yes
// among its direct children. A popup still scaling up is therefore passed over, and so is a Yes
// picture without that title.
engine::Node* findYes(engine::Node* n) {
    if (!shown(n)) {
        return nullptr;
    }
    if (n->getScaleX() == 1.0f && n->getScaleY() == 1.0f) {
        engine::Node* yes = nullptr;
        bool titled = false;
        for (engine::Node* child : n->getChildren()) {
            const std::string picture = child->getPictureName();
            titled = titled || picture == "video_title.png";
            if (picture == "exit_yes.png" && child->isVisible()) {
                yes = child;
            }
        }
        // The descent has checked only the nodes from the root down to n; this adds the button's
        // own scale and any ancestors above the root.
        if (titled && yes != nullptr && fullyShown(yes)) {
            return yes;
        }
    }
    for (engine::Node* child : n->getChildren()) {
        if (engine::Node* found = findYes(child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<Target> visibleTargets(engine::Node* root, const engine::Rect& area) {
    std::vector<Target> out;
    if (root != nullptr) {
        walk(root, area, out);
    }
    return out;
}

engine::Node* openWatchVideoYes(engine::Node* root) { return root != nullptr ? findYes(root) : nullptr; }

void collectLayerClasses(engine::Node* root, std::vector<std::string>& into) {
    if (root == nullptr) {
        return;
    }
    if (dynamic_cast<engine::Layer*>(root) != nullptr) {
        std::string name = root->getDescription();
        // `into` may already hold names from earlier calls, and each name is added once. A plain
        // layer is not listed, but its children are still searched.
        if (name != "Layer" && name != "LayerColor" && std::find(into.begin(), into.end(), name) == into.end()) {
            into.push_back(std::move(name));
        }
    }
    for (engine::Node* child : root->getChildren()) {
        collectLayerClasses(child, into);
    }
}

}  // namespace host
