#pragma once
// While one is held, textures made from pictures are RGBA8888. The format
// that was the default before the first hold comes back with the last one,
// so that scenes replacing each other (a new page) keep it set between them.

#include "engine/render/Texture2D.h"

class TextureFormatHold {
public:
    TextureFormatHold() {
        if (holds_++ == 0) {
            before_ = engine::Texture2D::getDefaultAlphaPixelFormat();
        }
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    }
    ~TextureFormatHold() {
        if (--holds_ == 0) {
            engine::Texture2D::setDefaultAlphaPixelFormat(before_);
        }
    }
    TextureFormatHold(const TextureFormatHold&) = delete;
    TextureFormatHold& operator=(const TextureFormatHold&) = delete;

    static int holds() { return holds_; }

private:
    static inline int holds_ = 0;
    static inline engine::Texture2D::PixelFormat before_ = engine::Texture2D::PixelFormat::RGBA8888;
};
