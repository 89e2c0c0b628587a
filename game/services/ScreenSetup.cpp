/*
 * Supplies the window scales, the stored flag and the input listeners that a layer sets up at its
 * start. The header's templates for a layer's own handlers wrap them in lambdas and end up in the
 * two listener functions here.
 */
#include "services/ScreenSetup.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Preferences.h"

using namespace engine;

// A 1366 x 384 window gives x = 1, y = 0.5 and mean = 0.75.
DesignScale designScaleOfWindow() {
    const Size win = Director::getInstance().getWinSize();
    DesignScale scale;
    scale.x = win.width / 1366.0f;
    scale.y = win.height / 768.0f;
    scale.mean = (scale.x + scale.y) / 2.0f;
    return scale;
}

void clearRectAds() {
    Preferences::instance().setBool("rectads", false);
    Preferences::instance().flush();
}

EventListenerKeyboard* listenForKeys(Node* layer, KeyHandler released) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = std::move(released);
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer);
    return keys;
}

EventListenerTouchAllAtOnce* listenForTouches(Node* layer, TouchesHandler began, TouchesHandler moved,
                                              TouchesHandler ended) {
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = std::move(began);
    touches->onTouchesMoved = std::move(moved);
    // `ended` serves two callbacks: it is copied here first and moved on the next line, since a
    // moved-from handler could leave cancelled touches with nothing to call.
    touches->onTouchesCancelled = ended;
    touches->onTouchesEnded = std::move(ended);
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, layer);
    return touches;
}
