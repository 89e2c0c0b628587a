/*
 * Passes typed text, deletions and submit to the one focused field, and switches the keyboard as
 * focus comes and goes. The input calls return false when no field has focus; otherwise they hold
 * a reference during the call, because the field's callbacks may release it. Between calls
 * focused_ is a plain pointer that blur() clears.
 */
#include "engine/ui/TextInput.h"

#include <SDL.h>

#include "engine/ui/TextField.h"

namespace engine::ui {

TextInput& TextInput::instance() {
    static TextInput input;
    return input;
}

namespace {

void sdlKeyboard(bool shown) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (shown) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace

TextInput::TextInput() : hook_(sdlKeyboard) {}

bool TextInput::insertText(const std::string& utf8) {
    if (focused_ == nullptr) {
        return false;
    }
    RefPtr<TextField> keep(focused_);
    focused_->insertText(utf8);
    return true;
}

bool TextInput::deleteBackward() {
    if (focused_ == nullptr) {
        return false;
    }
    RefPtr<TextField> keep(focused_);
    focused_->deleteBackward();
    return true;
}

bool TextInput::submit() {
    if (focused_ == nullptr) {
        return false;
    }
    RefPtr<TextField> keep(focused_);
    focused_->detachWithIME();
    return true;
}

// An empty hook brings the SDL keyboard back.
void TextInput::setKeyboardHook(KeyboardHook hook) { hook_ = hook ? std::move(hook) : KeyboardHook(sdlKeyboard); }

void TextInput::focus(TextField* field) {
    if (focused_ == field) {
        return;
    }
    if (focused_ != nullptr) {
        RefPtr<TextField> old(focused_);
        // This comes back through blur(), which clears focused_ and hides the keyboard, so moving
        // focus sends the hook false and then true.
        old->detachWithIME();
    }
    focused_ = field;
    showKeyboard(true);
}

void TextInput::blur(TextField* field) {
    if (focused_ != field || field == nullptr) {
        return;
    }
    focused_ = nullptr;
    showKeyboard(false);
}

void TextInput::showKeyboard(bool shown) {
    if (keyboardShown_ == shown) {
        return;
    }
    keyboardShown_ = shown;
    if (hook_) {
        hook_(shown);
    }
}

}  // namespace engine::ui
