#include "shopping/ShopLabel.h"

#include "engine/render/Label.h"

using namespace engine;

namespace shopping {

std::string withNumber(const char* prefix, int number, const char* suffix) {
    // Appended piece by piece: "literal" + std::to_string(...) trips a false
    // overlap warning of the optimiser.
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

Label* boxedLabel(const std::string& text, const std::string& font, float size, Size box, Color4B colour) {
    Label* label = Label::createWithTTF(text, font, size, box, Label::HAlign::Center, Label::VAlign::Center);
    label->setOverflow(Label::Overflow::Shrink);
    label->setTextColor(colour);
    return label;
}

}  // namespace shopping
