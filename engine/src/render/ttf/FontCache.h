#pragma once
// Open TrueType fonts by file and size, shared by all labels. SDL_ttf is
// initialised on first use, once per process. Engine thread only.

#include <string>

struct _TTF_Font;

namespace engine::ttf {

// nullptr (with one warning per file) when the file cannot be opened. The
// pointer stays valid until the next call.
_TTF_Font* openFont(const std::string& path, int pointSize);

// The width of `utf8` as one line in `font` (from openFont), 0 when it
// cannot be measured. Short strings (words, mostly) are remembered per font:
// the same words come back across labels, and when a label is laid out again.
int textWidth(_TTF_Font* font, const std::string& utf8);

}  // namespace engine::ttf
