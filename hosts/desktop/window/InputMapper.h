#pragma once
// Turns SDL mouse and key events into the game's input: the left button is
// touch 0; with Ctrl held at press, a second touch (1) mirrors it about the
// window centre, for pinches; Escape and Backspace are the back key, except
// that typed text, Backspace and Return go to a text field that has the keyboard.

#include <SDL.h>

#include "engine/base/Geometry.h"
#include "engine/events/EventDispatcher.h"

namespace host {

class InputMapper {
public:
    void handle(const SDL_Event& event);
    // Lifts fingers that are down (the window lost focus or went away).
    void cancel();

private:
    engine::Vec2 toDesign(int x, int y) const;
    void send(engine::TouchPhase phase, engine::Vec2 p);

    bool down_ = false;
    bool mirrored_ = false;
    engine::Vec2 last_;
    bool editedKey_ = false;  // the Backspace now held went to a text field
};

}  // namespace host
