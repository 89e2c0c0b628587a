#pragma once
// A one-line text entry in a TrueType font. A tap on it takes the keyboard
// focus (the on-screen keyboard opens); a tap elsewhere, the return key or
// disabling it lets go. Typed text arrives through TextInput. The maximum
// length counts characters (UTF-8 code points), not bytes. Without a text
// the placeholder shows in the placeholder colour.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextField : public Widget {
public:
    enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;
    // Seconds between cursor blinks.
    static constexpr float kCursorBlink = 0.5f;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontFile, float fontSize);
    TextField();
    ~TextField() override;
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontFile, float fontSize);

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    // Cut to the maximum length when that is on.
    void setString(const std::string& utf8);
    const std::string& getString() const { return text_; }
    // In characters.
    std::size_t getStringLength() const;

    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setTextHorizontalAlignment(Label::HAlign a);
    void setTextVerticalAlignment(Label::VAlign a);
    // A fixed text box; zero follows the text.
    void setTextAreaSize(const Size& size);

    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(std::size_t characters);
    std::size_t getMaxLength() const { return maxLength_; }

    void setCursorEnabled(bool on);
    bool isCursorEnabled() const { return cursorEnabled_; }
    // Shown while the field has the focus, blinking.
    bool isCursorShown() const;

    // With the touch area on, the field is touched within a box of the touch
    // size centred on it instead of its content box.
    void setTouchAreaEnabled(bool on) { touchAreaEnabled_ = on; }
    bool isTouchAreaEnabled() const { return touchAreaEnabled_; }
    void setTouchSize(const Size& size) { touchSize_ = size; }
    const Size& getTouchSize() const { return touchSize_; }

    // Takes or lets go of the keyboard focus; only an enabled field in a
    // running scene takes it.
    bool attachWithIME();
    void detachWithIME();
    bool isAttached() const;

    // Typing: cut at the maximum length; a line break lets go of the keyboard.
    void insertText(const std::string& utf8);
    void deleteBackward();

    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    void setEnabled(bool enabled) override;
    bool hitTest(const Vec2& world) const override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The label showing the text or the placeholder.
    Label* getLabel() const { return label_.get(); }

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onClick() override;

private:
    void refresh();
    void emit(EventType type);

    RefPtr<Label> label_;
    RefPtr<Label> cursor_;
    std::string text_;
    std::string placeholder_;
    std::string fontFile_;
    float fontSize_ = 20.0f;
    Color4B textColor_ = Color4B::WHITE;
    Color4B placeholderColor_ = Color4B(160, 160, 160, 255);
    Size areaSize_;
    bool maxLengthEnabled_ = false;
    std::size_t maxLength_ = 0;
    bool cursorEnabled_ = false;
    bool touchAreaEnabled_ = false;
    Size touchSize_;
    double blinkClock_ = 0.0;
    EventCallback eventCallback_;
};

}  // namespace engine::ui
