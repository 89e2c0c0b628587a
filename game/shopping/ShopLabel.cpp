#include "shopping/ShopLabel.h"

#include "engine/render/Label.h"

using namespace engine;

namespace shopping {

Label* boxedLabel(const std::string& text, const std::string& font, float size, Size box, Color4B colour) {
    Label* label = Label::createWithTTF(text, font, size, box, Label::HAlign::Center, Label::VAlign::Center);
    label->setOverflow(Label::Overflow::Shrink);
    label->setTextColor(colour);
    return label;
}

}  // namespace shopping
