#pragma once
// The picture a sprite shows in place of one that cannot be loaded: a
// magenta and white checker of 64 x 64 in a thin frame, with the file's name
// written across it, so a screen without its art still says what is where.

#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace engine::placeholder {

constexpr int kSide = 64;

// The name the placeholder of `file` shows: without folder and extension,
// at most a few dozen bytes (cut between characters).
std::string shownName(std::string_view file);

// The checker box with `name` in dark letters on a light band across its
// lower half, as large as fits (wrapped after "_", "-", "." and spaces and between words of mixed
// case, else between characters). An empty name: the checker alone.
Image draw(std::string_view name);

}  // namespace engine::placeholder
