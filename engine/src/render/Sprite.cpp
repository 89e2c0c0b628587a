/*
 * Draws one textured rectangle per sprite and makes sure a sprite loaded by file name has
 * something to show. Textures come from the shared TextureCache; when that gives none, a generated
 * placeholder takes their place and the failure is logged. Loading sets texture, blend mode,
 * texture rect and content size together, and draw later turns these plus the displayed colour and
 * opacity into four vertices for the renderer. The placeholders live in function-level statics,
 * shared by all sprites.
 */
#include "engine/render/Sprite.h"

#include <map>

#include "engine/base/Check.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "render/Placeholder.h"

namespace engine {
namespace {

constexpr const char* kTag = "sprite";
// Named placeholders kept at once; past that, those no sprite shows any more
// are dropped, and when all are shown, further names get the plain checker.
constexpr std::size_t kMaxNamedPlaceholders = 512;

// Always RGBA8888, whatever the default format is when a name is first missed.
RefPtr<Texture2D> placeholderFor(const std::string& name) {
    const Image box = placeholder::draw(name);
    return RefPtr<Texture2D>(Texture2D::createWithData(box.pixels().data(), box.pixels().size(),
                                                       Texture2D::PixelFormat::RGBA8888, box.width(), box.height()));
}

}  // namespace

// Returns an autoreleased sprite, so a caller that wants to keep it must retain it. A missing or
// corrupt file does not give null, since initWithFile then falls back to a placeholder.
Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite == nullptr || !sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite == nullptr || !sprite->initWithTexture(texture)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite == nullptr || !sprite->initWithTexture(texture, rect)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    init();
    // The result is dropped on purpose: after a failed load the sprite is still usable, with a
    // placeholder texture and that texture's size.
    loadFile(file);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return false;
    }
    return initWithTexture(texture, Rect({0.0f, 0.0f}, texture->getContentSize()));
}

// The rect is in texture pixels with y running down from the top row, and its size also becomes
// the sprite's content size. The blend mode is picked from the texture unless one was set before.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture == nullptr) {
        return false;
    }
    init();
    useTexture(texture);
    setTextureRect(rect);
    return true;
}

Texture2D* Sprite::placeholderTexture() {
    static RefPtr<Texture2D> checker = placeholderFor({});
    return checker.get();
}

// Gives one shared texture per shown name, so many sprites missing the same picture cost one
// placeholder. The returned pointer is owned by the map; a caller has to take its own reference,
// or a later call that finds the map full may free it.
Texture2D* Sprite::placeholderTexture(const std::string& file) {
    const std::string name = placeholder::shownName(file);
    if (name.empty()) {
        return placeholderTexture();
    }
    static std::map<std::string, RefPtr<Texture2D>> named;
    if (auto it = named.find(name); it != named.end()) {
        return it->second.get();
    }
    if (named.size() >= kMaxNamedPlaceholders) {
        // A count of 1 means that only this map still holds the texture, so dropping the entry
        // takes it from no sprite.
        std::erase_if(named, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
        if (named.size() >= kMaxNamedPlaceholders) {
            return placeholderTexture();
        }
    }
    return named.emplace(name, placeholderFor(name)).first->second.get();
}

bool Sprite::loadFile(const std::string& file) {
    fileName_ = file;
    Texture2D* texture = TextureCache::instance().addImage(file);
    placeholder_ = texture == nullptr;
    // A placeholder is chosen before useTexture runs, so the texture is replaced in one step. An
    // unresolved path is reported as a missing asset, while a file that exists but fails to load
    // is warned about under its full path.
    if (placeholder_) {
        // Keyed like the decoder's own warning, so a corrupt file is reported once.
        const std::string path = FileUtils::instance().fullPathForFilename(file);
        const std::string message = "cannot load picture '" + file + "'; showing a placeholder";
        if (file.empty()) {
            // No art is ever named "": the caller lost the name.
            failIf(true, kTag, "a sprite of a picture without a name; showing a placeholder");
        } else if (path.empty()) {
            log::missingAsset(kTag, file, message);
        } else {
            log::warningOnce(kTag, path, message);
        }
        texture = placeholderTexture(file);
    }
    useTexture(texture);
    setTextureRect(Rect({0.0f, 0.0f}, texture->getContentSize()));
    return !placeholder_;
}

void Sprite::useTexture(Texture2D* texture) {
    texture_ = texture;
    // An explicitly set blend mode survives a texture change. Otherwise straight-alpha textures
    // get the mode that multiplies by source alpha, and premultiplied ones, or none at all, get
    // the mode that does not.
    if (!blendSet_) {
        blend_ = texture != nullptr && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                                         : BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return;
    }
    const std::string path = TextureCache::instance().getKeyForTexture(texture);
    // Keeps only the last path component: "ui/icons/star.png" becomes "star.png". Without a slash,
    // npos + 1 wraps to 0 and the whole key stays; a texture unknown to the cache leaves the name
    // empty.
    fileName_ = path.substr(path.find_last_of('/') + 1);
    placeholder_ = false;
    useTexture(texture);
    setTextureRect(Rect({0.0f, 0.0f}, texture->getContentSize()));
}

void Sprite::setTexture(const std::string& file) { loadFile(file); }

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setGLProgramState(GLProgramState* state) { programState_ = state; }

// Vertices go bottom-left, bottom-right, top-left, top-right, and the uv array must keep the same
// order. Without a texture the coordinates span 0 to 1 and the colour is premultiplied.
void Sprite::fillQuad(const AffineTransform& nodeToWorld, Vertex (&quad)[4]) const {
    const Size size = getContentSize();
    const Vec2 corners[4] = {{0.0f, 0.0f}, {size.width, 0.0f}, {0.0f, size.height}, {size.width, size.height}};

    float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
    if (texture_) {
        const float tw = static_cast<float>(texture_->getPixelsWide());
        const float th = static_cast<float>(texture_->getPixelsHigh());
        // Pixels become fractions of the full texture: a rect from x = 32 to 64 in a texture 128
        // wide gives left 0.25 and right 0.5.
        left = rect_.getMinX() / tw;
        right = rect_.getMaxX() / tw;
        top = rect_.getMinY() / th;  // texture rows run top first
        bottom = rect_.getMaxY() / th;
    }
    // Flipping swaps texture coordinates only, so the corners and the sprite's place on screen
    // stay put.
    if (isFlippedX()) {
        std::swap(left, right);
    }
    if (isFlippedY()) {
        std::swap(top, bottom);
    }
    const Tex2F uv[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};

    const std::uint8_t opacity = getDisplayedOpacity();
    const Color3B& c = getDisplayedColor();
    const bool premultiply = !texture_ || texture_->hasPremultipliedAlpha();
    // Colour has to match the texture's alpha form. With premultiplied alpha, 200 at opacity 128
    // becomes 200 * 128 / 255 = 100; with straight alpha it stays 200, as the blend function
    // multiplies by alpha itself.
    auto channel = [&](std::uint8_t v) { return premultiply ? static_cast<std::uint8_t>(v * opacity / 255) : v; };
    const Color4B color(channel(c.r), channel(c.g), channel(c.b), opacity);
    for (int i = 0; i < 4; ++i) {
        quad[i] = {nodeToWorld.apply(corners[i]), color, uv[i]};
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) {
        return;
    }
    // updateColor runs on the first draw and then only when the displayed colour or opacity
    // differs from the last draw. The new values are stored before the call.
    if (!colorDrawn_ || lastOpacity_ != getDisplayedOpacity() || lastColor_ != getDisplayedColor()) {
        colorDrawn_ = true;
        lastOpacity_ = getDisplayedOpacity();
        lastColor_ = getDisplayedColor();
        updateColor();
    }
    Vertex quad[4];
    fillQuad(nodeToWorld, quad);
    renderer.drawQuad(texture_.get(), blend_, programState_.get(), quad);
}

}  // namespace engine
