#pragma once
// Text in a TrueType font, rasterised on the CPU into one picture that is
// rebuilt only when the text or its style changes. The content size is the
// text box: the fixed dimensions when set, else the extent of the text. A
// box fixed on both sides is laid out only when its lines or picture are
// first needed, so styling a label after it is made costs no layout. The
// picture covers the box and the ink of every line, so no glyph is ever cut:
// text that runs past the box (a fixed box too small, lines pulled together
// by a negative spacing) is drawn whole, outside it.

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;
namespace ttf {
struct TextLayout;
struct TextStyle;
struct SharedPicture;
}  // namespace ttf

class Label : public Node {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };
    // None: text that does not fit the fixed box runs past it. Shrink: the
    // font gets smaller until the text fits.
    enum class Overflow { None, Shrink };

    // The font file goes through the search paths; a missing one falls back
    // to the system sans font with one warning.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = {}, HAlign hAlign = HAlign::Left, VAlign vAlign = VAlign::Top);
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              HAlign hAlign, VAlign vAlign);

    void setString(const std::string& utf8);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setHorizontalAlignment(HAlign a);
    void setVerticalAlignment(VAlign a);
    void setAlignment(HAlign h, VAlign v) {
        setHorizontalAlignment(h);
        setVerticalAlignment(v);
    }
    HAlign getHorizontalAlignment() const { return hAlign_; }
    VAlign getVerticalAlignment() const { return vAlign_; }
    // 0 on a side lets that side follow the text; a fixed width wraps words.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }
    // Added between lines (negative pulls them together, down to the font's
    // ascent from one line's top to the next).
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The size actually used after shrinking.
    int getRenderedFontSize() const;
    int getLineCount() const;
    // The font file in use (the fallback when the asked one is missing).
    const std::string& getFontPath() const { return fontPath_; }

    // The rasterised text (premultiplied; empty when there is no ink): the
    // box, grown to cover any ink outside it.
    const Image& getImage();
    // Where the picture lies in the label's own space (origin at the box's
    // lower-left corner, y up); the box itself when all ink is inside.
    Rect getImageRect();
    // nullptr when there is no ink.
    Texture2D* getTexture();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Label();
    ~Label() override;

private:
    void relayout();
    ttf::TextStyle style() const;
    // The lines, laid out on first use after a change.
    const ttf::TextLayout& layout() const;
    // The picture and texture, made on first use after a change.
    ttf::SharedPicture& picture();

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Overflow overflow_ = Overflow::None;
    float lineSpacing_ = 0.0f;
    Color4B textColor_ = Color4B::WHITE;

    // Shared with the identical labels alive (same text, style and colour).
    mutable std::shared_ptr<const ttf::TextLayout> layout_;
    std::shared_ptr<ttf::SharedPicture> picture_;
    bool initialised_ = false;
};

}  // namespace engine
