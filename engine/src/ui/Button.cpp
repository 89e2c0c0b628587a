/*
 * Draws a push button from up to three pictures and an optional title, all fitted to the widget's
 * content size. Nothing is laid out when a property changes: draw() asks getLook() for the current
 * state, lets shownSprite() pick a picture for it, then places, scales and tints that picture for
 * the frame. The title label is made only when text is first set, so font, size and colour are
 * kept in fields until then. The content size follows the normal picture until a caller sets a
 * size of its own.
 */
#include "engine/ui/Button.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
namespace {

// Gives null for an empty name, so loading "" clears that picture slot. The centred anchor is what
// lets draw() place a picture by the button's middle and zoom it evenly around that point.
RefPtr<Sprite> loadPicture(const std::string& file) {
    if (file.empty()) {
        return {};
    }
    RefPtr<Sprite> sprite(Sprite::create(file));
    if (sprite) {
        sprite->setAnchorPoint({0.5f, 0.5f});
    }
    return sprite;
}

}  // namespace

Button::Button() = default;
Button::~Button() = default;

Button* Button::create() { return makeAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return makeAutoreleased<Button>(normal, pressed, disabled);
}

bool Button::init() {
    Widget::init();
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    init();
    loadTextures(normal, pressed, disabled);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    normalFile_ = file;
    normal_ = loadPicture(file);
    adaptSize();
}

void Button::loadTexturePressed(const std::string& file) { pressed_ = loadPicture(file); }
void Button::loadTextureDisabled(const std::string& file) { disabled_ = loadPicture(file); }

Size Button::getNormalTextureSize() const { return normal_ ? normal_->getContentSize() : Size{}; }

void Button::setPressedActionEnabled(bool on) { pressedAction_ = on; }
void Button::setZoomScale(float scale) { zoomScale_ = scale; }

void Button::ignoreContentAdaptWithSize(bool ignore) {
    adaptToPicture_ = ignore;
    adaptSize();
}

// An explicit size ends the adaptation, so a normal picture loaded later is stretched to this size
// instead of replacing it.
void Button::setContentSize(const Size& size) {
    adaptToPicture_ = false;
    Widget::setContentSize(size);
}

// Goes straight to Widget::setContentSize(), because the override above would switch
// adaptToPicture_ off.
void Button::adaptSize() {
    if (adaptToPicture_ && normal_) {
        Widget::setContentSize(normal_->getContentSize());
    }
}

// Leaves title_ null when the label can't be made; callers check for that, and the next
// setTitleText() tries again.
void Button::ensureTitle() {
    if (!title_) {
        title_ = Label::createWithTTF("", titleFont_, titleFontSize_, {}, Label::HAlign::Center, Label::VAlign::Center);
        if (title_) {
            title_->setTextColor(Color4B(titleColor_, 255));
        }
    }
}

void Button::setTitleText(const std::string& text) {
    ensureTitle();
    if (title_)
        title_->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (title_) {
        // The font is chosen when a label is made.
        const std::string text = title_->getString();
        // The text is copied out before the label goes; setTitleText() then builds a new one from
        // the stored font, size and colour.
        title_.reset();
        setTitleText(text);
    }
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_)
        title_->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_)
        title_->setTextColor(Color4B(color, 255));
}

Button::Look Button::getLook() const {
    // A disabled button that is still bright looks disabled only if it has a picture for that;
    // otherwise it keeps its normal or pressed look.
    if (!isBright() || (!isEnabled() && disabled_)) {
        return Look::Disabled;
    }
    return isHighlighted() ? Look::Pressed : Look::Normal;
}

Sprite* Button::shownSprite(Look look) const {
    if (look == Look::Disabled && disabled_)
        return disabled_.get();
    if (look == Look::Pressed && pressed_)
        return pressed_.get();
    return normal_.get();
}

std::string Button::getPictureName() const {
    const Sprite* s = shownSprite(getLook());
    return s != nullptr ? s->getFileName() : std::string();
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Look look = getLook();
    const Size size = getContentSize();
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    // zoomScale_ is added to full size: 0.1 draws the pressed button at 1.1 times its size.
    const float zoom = look == Look::Pressed && pressedAction_ ? 1.0f + zoomScale_ : 1.0f;
    if (Sprite* picture = shownSprite(look)) {
        const Size own = picture->getContentSize();
        picture->setPosition(centre);
        // Each axis is stretched on its own: a picture 100 wide in a button 200 wide at zoom 1.1
        // gets a scale of 2.2. A picture with no extent gets 0 and avoids the division by zero.
        picture->setScale(own.width > 0.0f ? size.width / own.width * zoom : 0.0f,
                          own.height > 0.0f ? size.height / own.height * zoom : 0.0f);
        Color3B tint = getDisplayedColor();
        if (look == Look::Disabled && !disabled_) {
            // No disabled picture: a dimmed normal one.
            tint = {static_cast<std::uint8_t>(tint.r / 2), static_cast<std::uint8_t>(tint.g / 2),
                    static_cast<std::uint8_t>(tint.b / 2)};
        }
        picture->visit(renderer, nodeToWorld, getDisplayedOpacity(), tint);
    }
    if (title_ && !title_->getString().empty()) {
        title_->setPosition(centre);
        title_->setScale(zoom);
        // White keeps the button's tint off the title, while its opacity still applies.
        title_->visit(renderer, nodeToWorld, getDisplayedOpacity(), Color3B::WHITE);
    }
}

}  // namespace engine::ui
