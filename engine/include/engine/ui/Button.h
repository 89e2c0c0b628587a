#pragma once
// A push button: a normal picture, optional pressed and disabled pictures, an
// optional title, and an optional zoom of the picture while pressed. The
// pictures are the button's own drawing (not children), so children at a
// negative z draw behind the picture.

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace engine::ui {

class Button : public Widget {
public:
    static constexpr float kDefaultZoomScale = 0.1f;

    static Button* create();
    // File names go through the search paths; a missing picture shows the
    // placeholder box. Empty names leave that picture out.
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
    Button();
    ~Button() override;
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return normalFile_; }
    // The normal picture's own size (zero without one).
    Size getNormalTextureSize() const;

    // While pressed, the picture and title grow to (1 + zoom scale) of their size.
    void setPressedActionEnabled(bool on);
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale);
    float getZoomScale() const { return zoomScale_; }

    // Adapting (the default) keeps the content size equal to the normal
    // picture's. Off, the content size is free and the pictures stretch to
    // fill it; an explicit setContentSize turns adapting off.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return adaptToPicture_; }
    void setContentSize(const Size& size) override;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    // nullptr until a title is set.
    Label* getTitleLabel() const { return title_.get(); }

    // Which picture shows now (for checks and dumps).
    enum class Look { Normal, Pressed, Disabled };
    Look getLook() const;
    std::string getPictureName() const override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void adaptSize();
    void ensureTitle();
    Sprite* shownSprite(Look look) const;

    RefPtr<Sprite> normal_;
    RefPtr<Sprite> pressed_;
    RefPtr<Sprite> disabled_;
    RefPtr<Label> title_;
    std::string normalFile_;
    std::string titleFont_;
    float titleFontSize_ = 14.0f;
    Color3B titleColor_ = Color3B::WHITE;
    float zoomScale_ = kDefaultZoomScale;
    bool pressedAction_ = false;
    bool adaptToPicture_ = true;
};

}  // namespace engine::ui
