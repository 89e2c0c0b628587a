#pragma once
// A sprite that shows a coloring page and fills the region under a tap, the
// way a paint bucket does. The page is white regions between black (or
// transparent) outlines; a tap paints the 4-connected region whose R, G and
// B equal the tapped pixel's (ScanlineFill), then sends only the changed rows
// of its MutableTexture to the GPU.
//
// Use from the coloring book's fill mode:
//   floodSprite = SpriteFloodFill::create(pageImage);   // nullptr: page refused
//   floodSprite->setPosition(...);  drawLayer->addChild(floodSprite);
//   // on a tap's end, with the touch in drawLayer's space (the sprite's
//   // parent), which undoes drawLayer's zoom:
//   floodSprite->fillFromPoint(drawLayer->convertToNodeSpace(touchInWorld),
//                              {pencil.r, pencil.g, pencil.b, 255});
// The sprite keeps its default anchor (the middle) and no rotation: the tap
// is mapped through its box (FillBox.h), which also takes its own scale into
// account. The image stays the caller's: the sprite paints a copy.

#include <optional>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "imaging/FillBox.h"
#include "imaging/MutableTexture.h"
#include "imaging/ScanlineFill.h"

namespace imaging {

class SpriteFloodFill : public engine::Sprite {
public:
    // Runs drained per frame while an animated fill runs.
    static constexpr int kRangesPerUpdate = 30;

    // Autoreleased; nullptr when the page is refused: empty, or larger than
    // ScanlineFill::kMaxSide on a side (one warning).
    static SpriteFloodFill* create(const engine::Image& page);

    SpriteFloodFill();
    ~SpriteFloodFill() override;
    // Initialises this sprite (already allocated) with a copy of the page's
    // pixels; the bool is not used. Same as initWithImage.
    bool spriteWithImage(const engine::Image& page, bool unused = false);
    bool initWithImage(const engine::Image& page, bool unused = false);

    // Fills the region under `point` (in the parent's space) with `colour`;
    // a colour whose R, G and B are each below 16 paints (20, 15, 15, 255).
    // A point off the sprite, or on a pixel whose R, G and B are 0 (outline
    // or transparent), fills and uploads nothing; so does a tap during an
    // animated fill.
    void fillFromPoint(engine::Vec2 point, Rgba colour);
    // The page pixel under `point` (in the parent's space), if any.
    std::optional<PagePixel> pixelForPoint(engine::Vec2 point) const;

    // Starts a fill at a page pixel (truncated) without finishing it, unless
    // its colour is an outline's; a later fill or update drains it.
    void floodFillTexture(engine::Vec2 pixel);
    // Drops a pending fill.
    void prepareFill();

    // Debug markers on a child layer (mirrored in y, 143 points up): one
    // call in 100 adds a hidden red "Dummy.png" at `p`, tagged 1000 + its
    // number; Remove_Dots takes them all away. The fill never calls them.
    void Create_Dots(engine::Vec2 p);
    void Remove_Dots();
    engine::Node* getDotsLayer() const { return dotsLayer_; }
    int getDotCount() const { return dotCount_; }

    // Every frame: drains an animated fill, kRangesPerUpdate runs at a time,
    // sending the rows painted so far.
    void update(float dt) override;

    // Animated fills paint over several frames. Off unless turned on; the
    // game never turns it on.
    void setAnimated(bool on) { isAnimated_ = on; }
    bool isAnimated() const { return isAnimated_; }
    bool isFilling() const { return isFilling_; }

    MutableTexture* getMutableTexture() const { return texture_.get(); }
    Rgba getFillColor() const { return fillColor_; }
    Rgba getSeedColor() const { return seedColor_; }

private:
    // Sends what the fill has painted since the last send.
    void sendPainted();

    engine::RefPtr<MutableTexture> texture_;
    Rgba fillColor_{0, 0, 0, 0};
    Rgba seedColor_{0, 0, 0, 0};
    ScanlineFill fill_;
    engine::Node* dotsLayer_ = nullptr;  // a child: the sprite holds it
    int dotCount_ = 0;
    bool isAnimated_ = false;
    bool isFilling_ = false;
};

}  // namespace imaging
