#pragma once
// The labels of the shopping screens: a text in a fixed box, centred both
// ways and shrunk until it fits.

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Label;
}

namespace shopping {

inline constexpr const char* kPopupFont = "BIG_BOTTOM_TYPEFACE_NORMAL.TTF";
inline constexpr const char* kShopFont = "REDRESSED.TTF";

// `prefix`, the number, `suffix`: "$75", "Cash_50.png".
std::string withNumber(const char* prefix, int number, const char* suffix = "");

engine::Label* boxedLabel(const std::string& text, const std::string& font, float size, engine::Size box,
                          engine::Color4B colour = engine::Color4B::BLACK);

}  // namespace shopping
