#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director runs; as big as the window, placed by its
// lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // The topmost direct child that is not an overlay the engine added: the
    // layer a game scene is made of.
    Node* getTopLayer() const;
};

// A full-window node placed by its lower-left corner; scale and rotation
// pivot about its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
