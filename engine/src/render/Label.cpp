/*
 * Turns a string and a style into a textured quad, in stages made when first asked for: style to
 * line layout, layout to picture, picture to texture. The layout and the picture come from shared
 * text functions and are held until a setter makes them stale. A change that can alter the lines
 * or the box goes through relayout, which drops both stages, while a colour or alignment change
 * drops the picture alone. Drawing asks for the texture, and that request pulls any missing
 * earlier stage into being.
 */
#include "engine/render/Label.h"

#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "render/drawables/VertexColor.h"
#include "render/ttf/SharedText.h"
#include "render/ttf/TextLayout.h"

namespace engine {
namespace {

constexpr const char* kTag = "Label";

// An empty name skips the lookup but still logs and returns the fallback. The error_code overload
// keeps a failed file check from throwing, so that case falls through to the fallback as well.
std::string resolveFont(const std::string& fontFile) {
    if (!fontFile.empty()) {
        std::string path = FileUtils::instance().fullPathForFilename(fontFile);
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
            return path;
        }
    }
    log::missingAsset(kTag, "missing font:" + fontFile,
                      "font '" + fontFile + "' not found; using " + std::string(DOVETIDE_FALLBACK_FONT));
    return DOVETIDE_FALLBACK_FONT;
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, HAlign hAlign, VAlign vAlign) {
    return makeAutoreleased<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                 HAlign hAlign, VAlign vAlign) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    fontPath_ = resolveFont(fontFile);
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // Set before relayout, which returns at once while this is false. Setters called before init
    // therefore store their value without laying anything out.
    initialised_ = true;
    relayout();
    return true;
}

void Label::relayout() {
    if (!initialised_) {
        return;
    }
    // Both go together because the picture is made from the layout; keeping the old picture would
    // go on showing the old text.
    layout_.reset();
    picture_.reset();
    if (dimensions_.width > 0.0f && dimensions_.height > 0.0f) {
        // The box is the content size whatever the text: the lines wait until
        // something needs them, so a label styled step by step after it was
        // made is laid out once, in its last style.
        setContentSize({std::ceil(dimensions_.width), std::ceil(dimensions_.height)});
        return;
    }
    // With either side zero the size has to come from the text, so the layout is made at once. A
    // box of 200 by 0 takes this path.
    const ttf::TextLayout& laidOut = layout();
    setContentSize({static_cast<float>(laidOut.boxWidth), static_cast<float>(laidOut.boxHeight)});
}

ttf::TextStyle Label::style() const {
    ttf::TextStyle style;
    style.fontPath = fontPath_;
    // The layout takes whole font sizes of at least 1: 12.5 becomes 13, and 0.2 rounds to 0 and is
    // raised to 1.
    style.fontSize = std::max(1, static_cast<int>(std::lround(fontSize_)));
    style.lineSpacing = lineSpacing_;
    style.dimensions = dimensions_;
    style.hAlign = hAlign_;
    style.vAlign = vAlign_;
    style.shrinkToFit = overflow_ == Overflow::Shrink;
    style.color = textColor_;
    return style;
}

// Fills layout_ on first use although the method is const, so a plain getter can pay for a whole
// layout. relayout empties it again.
const ttf::TextLayout& Label::layout() const {
    if (!layout_) {
        layout_ = ttf::sharedLayout(text_, style());
        if (layout_->truncated) {
            log::warningOnce(kTag, "long text",
                             "a label's text is too long to be shown whole; only its start is shown");
        }
    }
    return *layout_;
}

ttf::SharedPicture& Label::picture() {
    if (!picture_) {
        // Called for its side effect: layout_ may still be empty here when the box has a fixed
        // size, and the next line passes it on.
        layout();
        picture_ = ttf::sharedPicture(layout_, style());
    }
    return *picture_;
}

int Label::getRenderedFontSize() const { return initialised_ ? layout().fontSize : 0; }

int Label::getLineCount() const { return initialised_ ? static_cast<int>(layout().lines.size()) : 0; }

void Label::setString(const std::string& utf8) {
    if (utf8 != text_) {
        text_ = utf8;
        relayout();
    }
}

void Label::setTextColor(const Color4B& color) {
    if (!(color == textColor_)) {
        textColor_ = color;
        picture_.reset();  // same layout, new pixels
    }
}

void Label::setHorizontalAlignment(HAlign a) {
    if (a != hAlign_) {
        // The lines are kept; picture() hands the new style, with this alignment, to sharedPicture
        // together with the old layout.
        hAlign_ = a;
        picture_.reset();
    }
}

void Label::setVerticalAlignment(VAlign a) {
    if (a != vAlign_) {
        vAlign_ = a;
        picture_.reset();
    }
}

void Label::setDimensions(float width, float height) {
    // Negative sides become 0, which sends relayout down the path that sizes the label from its
    // text.
    const Size d{std::max(0.0f, width), std::max(0.0f, height)};
    if (!(d == dimensions_)) {
        dimensions_ = d;
        relayout();
    }
}

void Label::setOverflow(Overflow overflow) {
    if (overflow != overflow_) {
        overflow_ = overflow;
        relayout();
    }
}

void Label::setLineSpacing(float spacing) {
    if (spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        relayout();
    }
}

void Label::setFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        relayout();
    }
}

const Image& Label::getImage() {
    // Static, so the reference returned before init stays valid after the call.
    static const Image none;
    return initialised_ ? picture().picture.image : none;
}

Rect Label::getImageRect() {
    // Must come first: getImage makes picture_, which the offsets below dereference directly.
    const Image& image = getImage();
    const auto w = static_cast<float>(image.width());
    const auto h = static_cast<float>(image.height());
    const int left = initialised_ ? picture_->picture.left : 0;
    const int top = initialised_ ? picture_->picture.top : 0;
    // The picture's top offset counts down from the top of the box, while node coordinates grow
    // upwards. In a box 40 high, a picture 20 high with top 5 gets y = 40 - 5 - 20 = 15.
    return Rect(static_cast<float>(left), getContentSize().height - static_cast<float>(top) - h, w, h);
}

Texture2D* Label::getTexture() {
    if (!initialised_) {
        return nullptr;
    }
    ttf::SharedPicture& shared = picture();
    // The flag, not the pointer, says whether the work was done, so an empty image with its null
    // texture is not tried again on each draw. It sits in the shared picture, so labels holding
    // the same picture use one texture.
    if (!shared.textureMade) {
        const Image& image = shared.picture.image;
        shared.texture = image.empty() ? nullptr : Texture2D::createWithImage(image);
        shared.textureMade = true;
    }
    return shared.texture.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = getTexture();
    if (texture == nullptr) {
        return;
    }
    const Rect r = getImageRect();
    const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    // The base is white because the text colour is already in the pixels; the vertex colour adds
    // just the node's own tint and opacity.
    const Color4B c =
        drawables::premultiplied(Color4F{1.0f, 1.0f, 1.0f, 1.0f}, getDisplayedColor(), getDisplayedOpacity());
    // Image rows run top first: v = 0 is the top edge.
    const Vertex quad[4] = {
        {nodeToWorld.apply({x0, y0}), c, {0.0f, 1.0f}},
        {nodeToWorld.apply({x1, y0}), c, {1.0f, 1.0f}},
        {nodeToWorld.apply({x0, y1}), c, {0.0f, 0.0f}},
        {nodeToWorld.apply({x1, y1}), c, {1.0f, 0.0f}},
    };
    renderer.drawQuad(texture, BlendFunc{}, nullptr, quad);
}

}  // namespace engine
