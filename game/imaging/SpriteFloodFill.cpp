/*
 * Turns a tap into a page pixel, fills from it in the texture's CPU pixels and uploads the rows
 * that changed. initWithImage must succeed first, as it sizes the fill's work space and makes the
 * texture that the fill paints into. fillFromPoint then drains the fill at once, or leaves it to
 * update when animation is on; both paths end in sendPainted. isFilling_ turns taps away while an
 * animated fill runs.
 */
#include "imaging/SpriteFloodFill.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"

namespace imaging {
namespace {

constexpr const char* kTag = "flood-fill";
constexpr int kDotTagBase = 1000;

}  // namespace

SpriteFloodFill* SpriteFloodFill::create(const engine::Image& page) {
    auto* sprite = new (std::nothrow) SpriteFloodFill();
    if (sprite == nullptr || !sprite->initWithImage(page)) {
        delete sprite;
        return nullptr;
    }
    // Handed to the autorelease pool only after init succeeds, so the failure path above can
    // delete the object directly.
    sprite->autorelease();
    return sprite;
}

SpriteFloodFill::SpriteFloodFill() = default;
SpriteFloodFill::~SpriteFloodFill() = default;

bool SpriteFloodFill::spriteWithImage(const engine::Image& page, bool unused) { return initWithImage(page, unused); }

bool SpriteFloodFill::initWithImage(const engine::Image& page, bool unused) {
    (void)unused;
    if (page.empty()) {
        engine::log::warning(kTag, "empty coloring page refused");
        return false;
    }
    // The size check comes first, so a refused page costs no texture.
    if (!fill_.resize(page.width(), page.height())) {
        engine::log::warning(kTag, "coloring page of " + std::to_string(page.width()) + " x " +
                                       std::to_string(page.height()) + " pixels refused: more than " +
                                       std::to_string(ScanlineFill::kMaxSide) + " on a side");
        return false;
    }
    // Held here, not autoreleased: a failure below frees the copy at once.
    engine::RefPtr<MutableTexture> texture(new (std::nothrow) MutableTexture());
    if (!texture) {
        return false;
    }
    // Drops the reference that came with `new`, leaving the RefPtr as the owner.
    texture->release();
    const engine::Size size{static_cast<float>(page.width()), static_cast<float>(page.height())};
    if (!texture->initWithData(
            MutableTexture::keepData(page.pixels().data(), static_cast<unsigned>(page.pixels().size())),
            engine::Texture2D::PixelFormat::RGBA8888, page.width(), page.height(), size, page.premultiplied()) ||
        !initWithTexture(texture.get())) {
        // Back to size 0, where the fill refuses every start.
        fill_.resize(0, 0);
        return false;
    }
    texture_ = texture;
    isAnimated_ = false;
    isFilling_ = false;
    // update does the draining of animated fills; unscheduled, they would stop after the seed's
    // run.
    scheduleUpdate();
    engine::Layer* dots = engine::Layer::create();
    dots->setScaleY(-1.0f);
    dots->setPositionY(143.0f);
    addChild(dots);
    dotsLayer_ = dots;
    dotCount_ = 0;
    return true;
}

std::optional<PagePixel> SpriteFloodFill::pixelForPoint(engine::Vec2 point) const {
    if (!texture_) {
        return std::nullopt;
    }
    return pagePixelOf(point, getPosition(), getContentSize(), getScaleX(), getScaleY(), texture_->getPixelsWide(),
                       texture_->getPixelsHigh());
}

void SpriteFloodFill::fillFromPoint(engine::Vec2 point, Rgba colour) {
    if (isFilling_ || !texture_) {
        return;
    }
    // A fill left pending by floodFillTexture is not replaced: the tap starts nothing new, and the
    // drain finishes the older fill in the colour it began with.
    if (const std::optional<PagePixel> pixel = pixelForPoint(point); pixel && !fill_.pending()) {
        fillColor_ = paintableColour(colour);
        seedColor_ = texture_->pixelAt({static_cast<float>(pixel->x), static_cast<float>(pixel->y)});
        if (!isOutlineSeed(seedColor_)) {
            fill_.start(texture_->pixels().bytes(), pixel->x, pixel->y, fillColor_);
        }
    }
    if (isAnimated_) {
        // Set even when the tap started nothing; the next update finds no pending run and clears
        // it.
        isFilling_ = true;
        return;
    }
    fill_.drain();
    sendPainted();
}

void SpriteFloodFill::floodFillTexture(engine::Vec2 pixel) {
    // Written as negated comparisons so that NaN is refused too, since converting it to int is
    // undefined.
    if (!texture_ || !(pixel.x >= 0.0f) || !(pixel.y >= 0.0f)) {
        return;
    }
    const auto x = static_cast<float>(static_cast<int>(pixel.x));
    const auto y = static_cast<float>(static_cast<int>(pixel.y));
    seedColor_ = texture_->pixelAt({x, y});
    if (!isOutlineSeed(seedColor_)) {
        // Paints with the colour stored by the last fillFromPoint, which is (0, 0, 0, 0) before
        // the first one.
        fill_.start(texture_->pixels().bytes(), static_cast<int>(x), static_cast<int>(y), fillColor_);
    }
}

void SpriteFloodFill::prepareFill() { fill_.cancel(); }

void SpriteFloodFill::Create_Dots(engine::Vec2 p) {
    if (dotsLayer_ == nullptr || engine::Random::uniformInt(1, 100) != 1) {
        return;
    }
    ++dotCount_;
    engine::Sprite* dot = engine::Sprite::create("Dummy.png");
    dot->setVisible(false);
    dot->setColor(engine::Color3B::RED);
    dot->setScale(0.1f);
    dot->setPosition(p);
    // The counter was raised first, so tags run from 1001 to 1000 + dotCount_, the range
    // Remove_Dots walks before it resets the count.
    dotsLayer_->addChild(dot, 0, kDotTagBase + dotCount_);
}

void SpriteFloodFill::Remove_Dots() {
    if (dotsLayer_ == nullptr) {
        return;
    }
    for (int i = 1; i <= dotCount_; ++i) {
        dotsLayer_->removeChildByTag(kDotTagBase + i);
    }
    dotCount_ = 0;
}

void SpriteFloodFill::update(float dt) {
    (void)dt;
    if (!fill_.pending()) {
        isFilling_ = false;
        return;
    }
    // A fill of 70 runs is drained as 30, 30 and 10; isFilling_ falls only in the fourth update,
    // so taps stay refused until then.
    if (fill_.drain(kRangesPerUpdate) > 0) {
        sendPainted();
    }
}

void SpriteFloodFill::sendPainted() {
    // Taking the band also empties it, so the next send covers only rows painted after this one.
    const RowBand rows = fill_.takePaintedRows();
    if (rows.empty()) {
        return;
    }
    texture_->markChanged(rows);
    texture_->apply();
}

}  // namespace imaging
