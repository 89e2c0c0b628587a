/*
 * Shows one editable string through two labels: label_ draws the text, or the placeholder while
 * the text is empty, and cursor_ draws the blinking bar. Typed characters arrive from TextInput,
 * which holds the focused field; this class keeps no focus flag and asks TextInput each time.
 * Changes to text, font, colour or area end in refresh(), which pushes the stored values into the
 * labels and sizes the widget. Typing, deleting, attaching and detaching go to one event callback,
 * while setString() changes the text without an event.
 */
#include "engine/ui/TextField.h"

#include <cmath>

#include "engine/events/Touch.h"
#include "engine/ui/TextInput.h"
#include "ui/Utf8.h"

namespace engine::ui {

TextField::TextField() = default;

// TextInput keeps a plain pointer, so a dying field has to take itself out. blur() ignores a field
// that has no focus, and no DetachWithIme event is sent from here.
TextField::~TextField() { TextInput::instance().blur(this); }

TextField* TextField::create() { return makeAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontFile, float fontSize) {
    return makeAutoreleased<TextField>(placeholder, fontFile, fontSize);
}

bool TextField::init() { return init("", "", 20.0f); }

bool TextField::init(const std::string& placeholder, const std::string& fontFile, float fontSize) {
    Widget::init();
    setTouchEnabled(true);
    placeholder_ = placeholder;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    label_ = Label::createWithTTF(placeholder, fontFile, fontSize, {}, Label::HAlign::Center, Label::VAlign::Center);
    cursor_ = Label::createWithTTF("|", fontFile, fontSize);
    // refresh() uses both labels unchecked, so a failed font load has to stop here.
    if (!label_ || !cursor_) {
        return false;
    }
    refresh();
    return true;
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setString(const std::string& utf8) {
    // Even without a limit the text goes through head(), which drops malformed bytes. Thus text_
    // holds whole code points only, and deleteBackward() relies on that.
    text_ = maxLengthEnabled_ ? utf8::head(utf8, maxLength_) : utf8::head(utf8, std::string::npos);
    refresh();
}

std::size_t TextField::getStringLength() const { return utf8::length(text_); }

void TextField::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile;
    // A label takes its font when made.
    const auto h = label_->getHorizontalAlignment();
    const auto v = label_->getVerticalAlignment();
    // The alignments are stored only in the old label, so they are read before it is replaced.
    // refresh() then puts the colours back.
    label_ = Label::createWithTTF(label_->getString(), fontFile, fontSize_, areaSize_, h, v);
    cursor_ = Label::createWithTTF("|", fontFile, fontSize_);
    refresh();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    label_->setFontSize(size);
    cursor_->setFontSize(size);
    refresh();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

void TextField::setTextHorizontalAlignment(Label::HAlign a) {
    label_->setHorizontalAlignment(a);
    refresh();
}

void TextField::setTextVerticalAlignment(Label::VAlign a) {
    label_->setVerticalAlignment(a);
    refresh();
}

void TextField::setTextAreaSize(const Size& size) {
    areaSize_ = size;
    label_->setDimensions(size.width, size.height);
    refresh();
}

void TextField::setMaxLengthEnabled(bool on) {
    maxLengthEnabled_ = on;
    // Turning the limit on cuts the present text at once: with a limit of 3, "hello" becomes
    // "hel". Turning it off does not bring the rest back.
    if (on)
        setString(text_);
}

void TextField::setMaxLength(std::size_t characters) {
    maxLength_ = characters;
    if (maxLengthEnabled_)
        setString(text_);
}

void TextField::setCursorEnabled(bool on) { cursorEnabled_ = on; }

bool TextField::isCursorShown() const {
    // The clock runs through periods of two blink times and the cursor shows in the first half.
    // Setting the clock to 0 on attach or edit therefore makes it visible at once.
    return cursorEnabled_ && isAttached() && std::fmod(blinkClock_, 2.0 * kCursorBlink) < kCursorBlink;
}

bool TextField::isAttached() const { return TextInput::instance().focused() == this; }

bool TextField::attachWithIME() {
    if (!isEnabled() || !isRunning()) {
        return false;
    }
    if (isAttached()) {
        return true;
    }
    // focus() detaches the former field first, so its DetachWithIme event comes before this
    // field's AttachWithIme.
    TextInput::instance().focus(this);
    blinkClock_ = 0.0;
    if (!isUpdateScheduled()) {
        scheduleUpdate();
    }
    emit(EventType::AttachWithIme);
    return true;
}

void TextField::detachWithIME() {
    if (!isAttached()) {
        return;
    }
    // Focus is given up before the event, so a callback that calls detachWithIME() again returns
    // at the guard above.
    TextInput::instance().blur(this);
    unscheduleUpdate();
    emit(EventType::DetachWithIme);
}

void TextField::insertText(const std::string& utf8Text) {
    if (!isEnabled()) {
        return;
    }
    bool inserted = false;
    bool submitted = false;
    std::size_t count = utf8::length(text_);
    for (std::string_view cp : utf8::split(utf8Text)) {
        // A line break is tested before the limit, so Enter also submits a full field. With a
        // limit of 5 and the text "abc", inserting "de\nf" gives "abcde" and submits; "f" is
        // dropped.
        if (cp == "\n" || cp == "\r") {
            submitted = true;
            break;
        }
        if (maxLengthEnabled_ && count >= maxLength_) {
            break;
        }
        text_.append(cp);
        ++count;
        inserted = true;
    }
    // The InsertText callback may release the last outside reference, and detachWithIME() still
    // has to run on this object. One event covers the whole inserted piece.
    RefPtr<TextField> keep(this);
    if (inserted) {
        blinkClock_ = 0.0;
        refresh();
        emit(EventType::InsertText);
    }
    if (submitted) {
        detachWithIME();
    }
}

void TextField::deleteBackward() {
    auto cps = utf8::split(text_);
    if (!isEnabled() || cps.empty()) {
        return;
    }
    // Removes the bytes of the last code point, not one byte: "aé" is 3 bytes long, its last code
    // point takes 2, and "a" is left.
    text_.resize(text_.size() - cps.back().size());
    blinkClock_ = 0.0;
    refresh();
    emit(EventType::DeleteBackward);
}

void TextField::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    if (!enabled) {
        detachWithIME();
    }
}

bool TextField::hitTest(const Vec2& world) const {
    if (!touchAreaEnabled_) {
        return Widget::hitTest(world);
    }
    const Rect box = getBoundingBox();
    // A field scaled to 0 has an empty box and takes no touch, even with a touch area set. The
    // negated comparisons refuse NaN as well.
    if (!(box.size.width > 0.0f) || !(box.size.height > 0.0f) || !(touchSize_.width > 0.0f) ||
        !(touchSize_.height > 0.0f)) {
        return false;
    }
    const Size s = getContentSize();
    // The area is centred on the content and replaces the box. Content of 200x40 with a touch size
    // of 300x60 starts at (-50, -10) in the field's own space.
    const Rect area((s.width - touchSize_.width) * 0.5f, (s.height - touchSize_.height) * 0.5f, touchSize_.width,
                    touchSize_.height);
    return area.containsPoint(convertToNodeSpace(world));
}

bool TextField::onTouchBegan(Touch* touch, Event* event) {
    // The base also refuses a second finger on a field that is already tracking one. That touch
    // must not close the keyboard, hence the separate isTouchable() test below.
    if (Widget::onTouchBegan(touch, event)) {
        return true;
    }
    // A touch elsewhere closes the keyboard and goes on to what it hit.
    if (isAttached() && !isTouchable(touch->getLocation())) {
        RefPtr<TextField> keep(this);
        detachWithIME();
    }
    return false;
}

void TextField::onClick() {
    // Attaching emits an event whose callback may release the field before the base click runs.
    RefPtr<TextField> keep(this);
    attachWithIME();
    Widget::onClick();
}

void TextField::onExit() {
    detachWithIME();
    Widget::onExit();
}

void TextField::update(float dt) { blinkClock_ += dt; }

void TextField::refresh() {
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    cursor_->setTextColor(textColor_);
    const Size labelSize = label_->getContentSize();
    // The area counts as fixed only when both sides are positive; with 200x0 the widget takes the
    // label's size. That size is read after setString() because it follows the shown text.
    Widget::setContentSize(areaSize_.width > 0.0f && areaSize_.height > 0.0f ? areaSize_ : labelSize);
}

void TextField::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size s = getContentSize();
    label_->setPosition(s.width * 0.5f, s.height * 0.5f);
    label_->visit(renderer, nodeToWorld, getDisplayedOpacity(), getDisplayedColor());
    if (!isCursorShown()) {
        return;
    }
    // The cursor sits after the text; the text width is the label's unless the box is fixed.
    float textWidth = 0.0f;
    if (!text_.empty()) {
        textWidth = label_->getContentSize().width;
        // In a fixed box the label's content size is no measure of the text, so a throwaway label
        // without dimensions measures it, capped at the box width. This happens on every draw that
        // shows the cursor.
        if (areaSize_.width > 0.0f) {
            RefPtr<Label> measure(Label::createWithTTF(text_, fontFile_, fontSize_));
            textWidth = measure ? std::min(measure->getContentSize().width, s.width) : 0.0f;
        }
    }
    float x = 0.0f;
    // With a box 200 wide and text 60 wide, the cursor starts at 60 for Left, 130 for Center and
    // 200 for Right.
    switch (label_->getHorizontalAlignment()) {
        case Label::HAlign::Left: x = textWidth; break;
        case Label::HAlign::Center: x = (s.width + textWidth) * 0.5f; break;
        case Label::HAlign::Right: x = s.width; break;
    }
    cursor_->setPosition(x + cursor_->getContentSize().width * 0.5f, s.height * 0.5f);
    cursor_->visit(renderer, nodeToWorld, getDisplayedOpacity(), getDisplayedColor());
}

void TextField::emit(EventType type) {
    if (eventCallback_) {
        // The copy keeps the running function alive if the callback replaces eventCallback_.
        auto callback = eventCallback_;
        callback(this, type);
    }
}

}  // namespace engine::ui
