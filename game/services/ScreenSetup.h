#pragma once
// The start every screen and overlay shares: its design scales, the "rectads"
// flag cleared, and its key and touch listeners bound to the layer.

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace engine {
class Node;
}  // namespace engine

// The window against the 1366 x 768 design: per axis and their mean.
struct DesignScale {
    float x = 1.0f;
    float y = 1.0f;
    float mean = 1.0f;
};

DesignScale designScaleOfWindow();

// Sets the layer's `designScaleX`, `designScaleY` and `designScale`.
template <class LayerT>
void takeDesignScaleOfWindow(LayerT& layer) {
    const DesignScale scale = designScaleOfWindow();
    layer.designScaleX = scale.x;
    layer.designScaleY = scale.y;
    layer.designScale = scale.mean;
}

// Stores "rectads" false and writes the preferences out.
void clearRectAds();

using KeyHandler = std::function<void(engine::KeyCode, engine::Event*)>;
using TouchesHandler = engine::EventListenerTouchAllAtOnce::Handler;

// A keyboard listener on `layer`'s scene-graph priority calling `released`.
engine::EventListenerKeyboard* listenForKeys(engine::Node* layer, KeyHandler released);

// An all-at-once touch listener on `layer`'s scene-graph priority; a
// cancelled touch goes to `ended`.
engine::EventListenerTouchAllAtOnce* listenForTouches(engine::Node* layer, TouchesHandler began, TouchesHandler moved,
                                                      TouchesHandler ended);

// The same, bound to the layer's own `onKeyReleased`.
template <class LayerT>
engine::EventListenerKeyboard* listenForKeys(LayerT* layer) {
    return listenForKeys(layer,
                         [layer](engine::KeyCode key, engine::Event* event) { layer->onKeyReleased(key, event); });
}

// The same, bound to the layer's own `onTouchesBegan`, `onTouchesMoved` and
// `onTouchesEnded`.
template <class LayerT>
engine::EventListenerTouchAllAtOnce* listenForTouches(LayerT* layer) {
    using Touches = std::vector<engine::Touch*>;
    return listenForTouches(
        layer, [layer](const Touches& t, engine::Event* e) { layer->onTouchesBegan(t, e); },
        [layer](const Touches& t, engine::Event* e) { layer->onTouchesMoved(t, e); },
        [layer](const Touches& t, engine::Event* e) { layer->onTouchesEnded(t, e); });
}
