/*
 * Translates SDL events into queued touches, back-key releases and text edits. A left press fixes
 * down_ and mirrored_ for the whole gesture; motion and release count only while down_ is set, so
 * a release without a press sends nothing. Positions pass through toDesign() and then send(),
 * which puts them in the director's event queue. last_ keeps the newest position, so cancel() can
 * end a gesture without an event of its own.
 */
#include "window/InputMapper.h"

#include <vector>

#include "engine/director/Director.h"
#include "engine/ui/TextInput.h"

namespace host {
namespace {

engine::Director& director() { return engine::Director::getInstance(); }

}  // namespace

engine::Vec2 InputMapper::toDesign(int x, int y) const {
    // Mouse positions are in window units; the frame may have more pixels (HiDPI).
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int w = 0;
    int h = 0;
    if (window != nullptr) {
        SDL_GetWindowSize(window, &w, &h);
    }
    // With a window 683 units wide and a frame of 1366 pixels, sx is 2, so x = 100 becomes frame
    // pixel 200 before the design conversion. With no current window, w and h stay 0 and the
    // factor falls back to 1 instead of dividing by zero.
    const engine::Size frame = director().getFrameSize();
    const float sx = w > 0 ? frame.width / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? frame.height / static_cast<float>(h) : 1.0f;
    return director().frameToDesign({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
}

// As on a device: began and ended for each finger, one moved for all of them.
void InputMapper::send(engine::TouchPhase phase, engine::Vec2 p) {
    auto& events = director().getEventDispatcher();
    std::vector<engine::TouchPoint> points{{0, p}};
    if (mirrored_) {
        // In a window of 1366 by 768, a finger at (400, 300) puts the second one at (966, 468).
        const engine::Size win = director().getWinSize();
        points.push_back({1, engine::Vec2(win.width - p.x, win.height - p.y)});
    }
    if (phase == engine::TouchPhase::Moved) {
        events.queueTouches(phase, std::move(points));
        return;
    }
    for (const engine::TouchPoint& point : points) {
        events.queueTouches(phase, {point});
    }
}

void InputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !down_) {
                down_ = true;
                // Ctrl is read only here, so pressing or releasing it during a drag neither adds
                // nor drops the second finger.
                mirrored_ = (SDL_GetModState() & KMOD_CTRL) != 0;
                last_ = toDesign(e.button.x, e.button.y);
                send(engine::TouchPhase::Began, last_);
            }
            break;
        case SDL_MOUSEMOTION:
            if (down_) {
                last_ = toDesign(e.motion.x, e.motion.y);
                send(engine::TouchPhase::Moved, last_);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && down_) {
                last_ = toDesign(e.button.x, e.button.y);
                send(engine::TouchPhase::Ended, last_);
                // Cleared only after send(), which reads mirrored_ to lift the second finger too.
                down_ = false;
                mirrored_ = false;
            }
            break;
        case SDL_TEXTINPUT: engine::ui::TextInput::instance().insertText(e.text.text); break;
        case SDL_KEYDOWN: {
            // While a text field has the keyboard, Backspace and Return edit it.
            auto& text = engine::ui::TextInput::instance();
            if (text.focused() != nullptr) {
                if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    text.deleteBackward();
                    editedKey_ = true;
                } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    text.submit();
                }
            }
            break;
        }
        case SDL_KEYUP: {
            const SDL_Keycode key = e.key.keysym.sym;
            // Read before the flag is cleared below: the release of a Backspace that deleted text
            // must not also go back, even if the field has lost the keyboard since the press.
            const bool editing = key == SDLK_BACKSPACE && editedKey_;
            editedKey_ = false;
            if (!editing && (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK)) {
                director().getEventDispatcher().queueKeyReleased(engine::KeyCode::Back);
            }
            break;
        }
        default: break;
    }
}

void InputMapper::cancel() {
    // With no finger down this does nothing, so losing the focus and then being minimized cancels
    // a gesture only once.
    if (down_) {
        send(engine::TouchPhase::Cancelled, last_);
        down_ = false;
        mirrored_ = false;
    }
}

}  // namespace host
