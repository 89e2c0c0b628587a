#pragma once
// A plain container: a size, an optional solid background and optional
// clipping of its children to its rectangle. It claims no touches unless
// touch is turned on.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { None, Solid };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
    // Setting a colour turns the solid background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(int opacity) { backgroundOpacity_ = static_cast<std::uint8_t>(opacity & 0xff); }
    std::uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    // Children are drawn, and can be touched, only inside the rectangle.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const override { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    BackGroundColorType backgroundType_ = BackGroundColorType::None;
    Color3B backgroundColor_ = Color3B::WHITE;
    std::uint8_t backgroundOpacity_ = 255;
    bool clipping_ = false;
};

}  // namespace engine::ui
