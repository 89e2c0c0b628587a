/*
 * Creates event listeners as autoreleased objects, so a caller has to add or retain one before the
 * pool is next drained.
 */
#include "engine/events/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return makeAutoreleased<EventListenerTouchAllAtOnce>();
}
EventListenerKeyboard* EventListenerKeyboard::create() { return makeAutoreleased<EventListenerKeyboard>(); }

}  // namespace engine
