#pragma once
// Open TrueType fonts by file and size, shared by all labels. SDL_ttf is
// initialised on first use, once per process. Engine thread only.

#include <string>

struct _TTF_Font;

namespace engine::ttf {

// nullptr (with one warning per file) when the file cannot be opened. The
// pointer stays valid until the next call.
_TTF_Font* openFont(const std::string& path, int pointSize);

}  // namespace engine::ttf
