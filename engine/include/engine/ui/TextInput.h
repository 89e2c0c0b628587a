#pragma once
// The process's keyboard focus for text fields. The host routes typed text,
// backspace and return here; they go to the field that has the focus. On
// desktop the on-screen keyboard is SDL text input, turned on while a field
// has the focus.

#include <functional>
#include <string>

namespace engine::ui {

class TextField;

class TextInput {
public:
    // Told true when a field takes the focus, false when the last one lets go.
    using KeyboardHook = std::function<void(bool shown)>;

    static TextInput& instance();

    // nullptr when no field has the focus.
    TextField* focused() const { return focused_; }
    // False (and nothing happens) when no field has the focus.
    bool insertText(const std::string& utf8);
    bool deleteBackward();
    // The return key: the focused field lets go of the keyboard.
    bool submit();

    // The default hook starts and stops SDL text input when SDL video is up;
    // an empty hook restores it.
    void setKeyboardHook(KeyboardHook hook);
    bool isKeyboardShown() const { return keyboardShown_; }

    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

private:
    friend class TextField;
    TextInput();
    void focus(TextField* field);
    void blur(TextField* field);
    void showKeyboard(bool shown);

    TextField* focused_ = nullptr;
    KeyboardHook hook_;
    bool keyboardShown_ = false;
};

}  // namespace engine::ui
