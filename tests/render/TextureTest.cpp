// Texture formats, pixel updates, the default format, the cache and the
// placeholder of pictures that cannot be loaded.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "RenderFixture.h"
#include "TestTextures.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace render_test {
namespace {

using namespace engine;
using Format = Texture2D::PixelFormat;

// Makes textures from raw bytes, images, picture files and decoder functions, then checks what
// they store and, in most tests, what a sprite showing them draws. Textures live by references:
// the cache, a sprite or a RefPtr can each hold one, and the pool holds new ones until a frame has
// run, so the cache tests call frame() before they expect anything to be dropped. The cache and
// the default pixel format are shared by the whole process and outlast a single texture. Warnings
// are collected by the fixture and counted.
constexpr Pixel kBlack{0, 0, 0, 255};

// One unit holds the bytes of one pixel, so the result is the unit's length times count; {255,
// 128, 0} with 256 gives 768 bytes.
std::vector<std::uint8_t> repeat(std::initializer_list<std::uint8_t> unit, int count) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), unit);
    }
    return out;
}

std::vector<std::uint8_t> shorts(std::uint16_t value, int count) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        // Copies the value in the machine's own byte order, so 0xF800 is stored as 00 F8 on a
        // little-endian one. A 16-bit pixel is thus laid out as a native number and not as two
        // bytes in reading order.
        std::memcpy(out.data() + i * 2, &value, 2);
    }
    return out;
}

using TextureTest = RenderTest;

TEST_F(TextureTest, EveryFormatUploadsAndDrawsItsColour) {
    struct Case {
        const char* what;
        Format format;
        std::vector<std::uint8_t> data;  // 16 x 16 pixels
        Pixel expected;
    };
    const int n = 16 * 16;
    // In the 16-bit rows the first channel sits in the highest bits: 0xF800 fills the five red
    // bits of RGB565, 0xF00F the red and alpha digits of RGBA4444, and 0x003F the five blue bits
    // plus the single alpha bit of RGB5A1. AI88 takes the grey value first and alpha second.
    const Case cases[] = {
        {"RGBA8888", Format::RGBA8888, repeat({0, 128, 255, 255}, n), {0, 128, 255, 255}},
        {"RGB888", Format::RGB888, repeat({255, 128, 0}, n), {255, 128, 0, 255}},
        {"RGB565 red", Format::RGB565, shorts(0xF800, n), {255, 0, 0, 255}},
        {"RGB565 green", Format::RGB565, shorts(0x07E0, n), {0, 255, 0, 255}},
        {"RGBA4444 red", Format::RGBA4444, shorts(0xF00F, n), {255, 0, 0, 255}},
        {"RGB5A1 blue", Format::RGB5A1, shorts(0x003F, n), {0, 0, 255, 255}},
        {"A8 draws white with its alpha", Format::A8, repeat({255}, n), {255, 255, 255, 255}},
        {"A8 half", Format::A8, repeat({128}, n), {128, 128, 128, 255}},
        {"I8", Format::I8, repeat({200}, n), {200, 200, 200, 255}},
        {"AI88", Format::AI88, repeat({90, 255}, n), {90, 90, 90, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        Texture2D* texture = Texture2D::createWithData(c.data.data(), c.data.size(), c.format, 16, 16);
        // Stops the test on a refusal, because the next line already uses the pointer.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(50, 50);
        scene()->addChild(sprite);
        const Image image = shot();
        // The last argument allows a difference of 4, which leaves room for rounding, as in the
        // half-transparent A8 row: white at 128 over black gives 128.
        EXPECT_TRUE(near(at(image, 50, 50), c.expected, 4));
    }
}

TEST_F(TextureTest, TooShortOrEmptyDataIsRefused) {
    const std::vector<std::uint8_t> three(3, 0);
    // One RGBA8888 pixel needs 4 bytes, so 3 are one too few.
    EXPECT_EQ(Texture2D::createWithData(three.data(), three.size(), Format::RGBA8888, 1, 1), nullptr);
    // A picture 0 wide needs no bytes at all, so the length is no reason to refuse it; the zero
    // width has to be.
    EXPECT_EQ(Texture2D::createWithData(three.data(), three.size(), Format::A8, 0, 3), nullptr);
    // Here the length is enough for one pixel and only the null pointer is wrong.
    EXPECT_EQ(Texture2D::createWithData(nullptr, 4, Format::RGBA8888, 1, 1), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
}

TEST_F(TextureTest, UpdateWithDataChangesWhatIsDrawn) {
    Texture2D* texture = solidTexture(20, 20, {255, 0, 0, 255});
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    Image image = shot();
    // This first shot sends the red picture to the GPU, so the second can show blue only if the
    // update is sent as well.
    EXPECT_TRUE(near(at(image, 115, 115), {255, 0, 0, 255}));

    // The top-right quarter (rows top first) turns blue.
    const std::vector<std::uint8_t> blue = repeat({0, 0, 255, 255}, 100);
    // Columns 10 to 19 of rows 0 to 9, counted from the top, appear at 110..120 x 110..120 on
    // screen, because the sprite's lower-left corner is at 100, 100.
    ASSERT_TRUE(texture->updateWithData(blue.data(), 10, 0, 10, 10));
    // 15 + 10 = 25 goes beyond the 20 columns and rows, and the whole update is refused.
    EXPECT_FALSE(texture->updateWithData(blue.data(), 15, 15, 10, 10));  // past the edge
    image = shot();
    EXPECT_TRUE(near(at(image, 115, 115), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(image, 105, 115), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 115, 105), {255, 0, 0, 255}));
}

TEST_F(TextureTest, ImagesTakeTheDefaultFormat) {
    // One opaque red pixel followed by one fully transparent pixel.
    const Image image(2, 1, {255, 0, 0, 255, 0, 0, 0, 0}, true);
    Texture2D::setDefaultAlphaPixelFormat(Format::RGBA4444);
    Texture2D* converted = Texture2D::createWithImage(image);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->getPixelFormat(), Format::RGBA4444);
    // Two pixels of 2 bytes each. The first packs 255, 0, 0, 255 into four bits per channel, F, 0,
    // 0, F, hence 0xF00F.
    ASSERT_EQ(converted->getPixels().size(), 4u);
    std::uint16_t first = 0;
    std::memcpy(&first, converted->getPixels().data(), 2);
    EXPECT_EQ(first, 0xF00F);

    Texture2D::setDefaultAlphaPixelFormat(Format::RGB565);
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(image));
    sprite->setScale(10);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    const Image drawn = shot();
    // Scaled by 10 the picture covers x 90..110, with the red pixel on 90..100. At 92 the probe is
    // on the outer side of that pixel's centre, so its neighbour does not blend in.
    EXPECT_TRUE(near(at(drawn, 92, 100), {255, 0, 0, 255}));

    // The default is static and would carry over into later tests. Setting Default brings back
    // RGBA8888, which is also what the getter then reports.
    Texture2D::setDefaultAlphaPixelFormat(Format::Default);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Format::RGBA8888);
}

TEST_F(TextureTest, CacheKeysByFullPathAndDropsOnlyUnusedTextures) {
    writePicture("kept.png", 4, 4, [](int, int) { return Pixel{255, 0, 0, 255}; });
    writePicture("dropped.png", 4, 4, [](int, int) { return Pixel{0, 255, 0, 255}; });
    TextureCache& cache = TextureCache::instance();
    Texture2D* kept = cache.addImage("kept.png");
    ASSERT_NE(kept, nullptr);
    // The short name and the full path lead to one entry, so the same pointer comes back and the
    // size below stays at 2. The name that is not found adds no entry.
    EXPECT_EQ(cache.addImage((folder() / "kept.png").string()), kept);
    EXPECT_EQ(cache.getTextureForKey("kept.png"), kept);
    ASSERT_NE(cache.addImage("dropped.png"), nullptr);
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    EXPECT_EQ(cache.size(), 2u);

    Sprite* sprite = Sprite::create("kept.png");
    scene()->addChild(sprite);
    frame();  // the pool lets go of the new textures
    // By now the sprite holds kept.png, while the cache alone holds dropped.png, so only the
    // latter goes.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTextureForKey("kept.png"), kept);
    EXPECT_EQ(cache.getTextureForKey("dropped.png"), nullptr);

    // Unlike the call above, this empties the cache even of textures in use. The sprite's own
    // reference keeps its texture alive, so it still draws.
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    sprite->setPosition(50, 50);
    EXPECT_TRUE(near(at(shot(), 50, 50), {255, 0, 0, 255}));  // the sprite still holds its texture
}

// A scene change lets go of the pictures only the left scene showed, once it
// is gone (after a fade, when the fade ends); what anything still holds stays.
TEST_F(TextureTest, SceneChangeDropsCachedPicturesOnlyTheLeftSceneShowed) {
    for (const char* name : {"left.png", "both.png", "held.png", "next.png"}) {
        writePicture(name, 4, 4, [](int, int) { return Pixel{255, 0, 0, 255}; });
    }
    TextureCache& cache = TextureCache::instance();
    scene()->addChild(Sprite::create("left.png"));
    scene()->addChild(Sprite::create("both.png"));
    // This reference belongs to no scene, so held.png has to survive both scene changes.
    RefPtr<Texture2D> held(cache.addImage("held.png"));  // held outside any scene
    frame();

    Scene* fading = Scene::create();
    fading->addChild(Sprite::create("both.png"));
    Director::getInstance().replaceScene(TransitionFade::create(0.5f, fading));
    // 20 frames have to end before the 0.5 s fade does and 40 after it; at 60 frames a second that
    // is about 0.33 s and 0.67 s.
    frame(20);  // mid-fade: the left scene still shows
    EXPECT_NE(cache.getTextureForKey("left.png"), nullptr);
    frame(20);
    EXPECT_EQ(cache.getTextureForKey("left.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("both.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("held.png"), held.get());

    Scene* next = Scene::create();
    next->addChild(Sprite::create("next.png"));
    Director::getInstance().replaceScene(next);
    frame();
    // Both earlier scenes showed this picture, and with the second gone nobody holds it. A change
    // without a transition needs just one frame for this.
    EXPECT_EQ(cache.getTextureForKey("both.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("next.png"), nullptr);
    const TextureCache::Usage usage = cache.getUsage();
    EXPECT_EQ(usage.textures, 2u);
    // held.png and next.png remain, each 4 x 4 pixels of 4 bytes: 128 bytes together. Neither
    // counts as unused, since the RefPtr holds one and the new scene the other.
    EXPECT_EQ(usage.bytes, 2u * 4 * 4 * 4);
    EXPECT_EQ(usage.unusedTextures, 0u);
}

TEST_F(TextureTest, MissingPictureDrawsThePlaceholderAndWarnsOnce) {
    Sprite* first = Sprite::create("missing.png");
    Sprite* second = Sprite::create("missing.png");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first->getFileName(), "missing.png");
    EXPECT_EQ(first->getPictureName(), "missing.png");
    EXPECT_EQ(first->getContentSize(), Size(64, 64));
    // Two sprites asked for the missing file, yet it is reported once.
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("missing.png"), std::string::npos);

    first->setAnchorPoint({0, 0});
    first->setPosition(0, 0);
    scene()->addChild(first);
    second->setPosition(500, 500);
    scene()->addChild(second);
    const Image image = shot();
    // The checker box: the top-left square of the picture is magenta, its neighbour white.
    EXPECT_TRUE(near(at(image, 3, 60), {255, 0, 255, 255}));
    // The 64 x 64 box stands on the lower-left corner, so y 60 is near the top of the picture.
    // Between x 3 and 11 lies the border of two squares, and 66 is already outside the box.
    EXPECT_TRUE(near(at(image, 11, 60), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(image, 66, 60), kBlack));
    EXPECT_FALSE(near(at(image, 500, 500), kBlack));
}

TEST_F(TextureTest, CorruptPictureGivesThePlaceholderWithOneWarning) {
    // The file exists and begins like a PNG, so it is the decoding that fails and not the search
    // for the file.
    writeFile("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5});
    Sprite* sprite = Sprite::create("broken.png");
    // Repeats the request only to show that no second warning follows; the result is not needed.
    Sprite::create("broken.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(warnings().size(), 1u);
}

TEST_F(TextureTest, SetTextureByFileSwitchesPictures) {
    writePicture("a.png", 8, 8, [](int, int) { return Pixel{255, 0, 0, 255}; });
    writePicture("b.png", 12, 6, [](int, int) { return Pixel{0, 0, 255, 255}; });
    Sprite* sprite = Sprite::create("a.png");
    EXPECT_FALSE(sprite->isPlaceholder());
    sprite->setTexture(std::string("b.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
    EXPECT_EQ(sprite->getFileName(), "b.png");
    // A texture from the cache names its file; any other texture names none.
    sprite->setTexture(TextureCache::instance().addImage("a.png"));
    EXPECT_EQ(sprite->getPictureName(), "a.png");
    sprite->setTexture(solidTexture(2, 2, {0, 0, 0, 255}));
    // The name of the earlier file must not stay behind when the new texture has none.
    EXPECT_EQ(sprite->getPictureName(), "");
    sprite->setTexture(TextureCache::instance().addImage("b.png"));
    sprite->setPosition(50, 50);
    scene()->addChild(sprite);
    EXPECT_TRUE(near(at(shot(), 50, 50), {0, 0, 255, 255}));
}

TEST_F(TextureTest, PicturesOfNoFileAreDecodedOnceByKeyEvenWhenRefused) {
    TextureCache& cache = TextureCache::instance();
    int decodes = 0;
    auto good = [&decodes]() -> std::optional<Image> {
        ++decodes;
        return Image(2, 2, std::vector<std::uint8_t>(16, 255), true);
    };
    auto broken = [&decodes]() -> std::optional<Image> {
        ++decodes;
        return std::nullopt;
    };
    Texture2D* first = cache.addImage("embedded:a", good);
    ASSERT_NE(first, nullptr);
    // The key decides alone: the decoder is passed again but does not run, as the count further
    // down shows.
    EXPECT_EQ(cache.addImage("embedded:a", good), first);
    EXPECT_EQ(cache.addImage("embedded:b", broken), nullptr);
    // The refusal is remembered under its key too, so this call returns null without decoding.
    EXPECT_EQ(cache.addImage("embedded:b", broken), nullptr);
    EXPECT_EQ(decodes, 2) << "one decode a key, a refused one included";
    cache.removeAllTextures();
    // Emptying the cache also forgets the refusals, which lets the decoder run for a third time.
    EXPECT_EQ(cache.addImage("embedded:b", broken), nullptr);
    EXPECT_EQ(decodes, 3) << "an emptied cache tries again";
}

}  // namespace
}  // namespace render_test
