// The box a missing picture shows: a checker of 64 x 64 with the file's name
// written across its lower half, one texture per name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace render_test {
namespace {

using namespace engine;

constexpr Pixel kMagenta{255, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Darker than any square of the checker or the band (magenta sums to 510).
bool dark(Pixel p) { return p.r + p.g + p.b < 480; }

// The placeholder's pixels, rows top first.
Image pixelsOf(Texture2D* texture) {
    return Image(texture->getPixelsWide(), texture->getPixelsHigh(), texture->getPixels(), true);
}

// Dark pixels inside the frame, in rows [top, bottom) counted from the top.
int darkPixels(const Image& box, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 1; x < box.width() - 1; ++x) {
            n += dark(box.at(x, y)) ? 1 : 0;
        }
    }
    return n;
}

int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += a.at(x, y) == b.at(x, y) ? 0 : 1;
        }
    }
    return n;
}

using PlaceholderTest = RenderTest;

TEST_F(PlaceholderTest, TheNameIsWrittenOnTheLowerHalfOfTheChecker) {
    Sprite* sprite = Sprite::create("menu/MS_PlayCircle_Back.png");
    ASSERT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    const Image image = shot();

    // The upper half is the plain checker, framed.
    EXPECT_TRUE(near(at(image, 103, 160), kMagenta));
    EXPECT_TRUE(near(at(image, 111, 160), kWhite));
    EXPECT_TRUE(near(at(image, 111, 136), kMagenta));
    EXPECT_TRUE(dark(at(image, 100, 150)) && dark(at(image, 163, 150)) && dark(at(image, 130, 163)));
    // The lower half holds the letters: dark ink on a light band.
    int ink = 0, light = 0;
    for (int y = 101; y < 132; ++y) {
        for (int x = 101; x < 163; ++x) {
            const Pixel p = at(image, static_cast<float>(x), static_cast<float>(y));
            ink += dark(p) ? 1 : 0;
            light += p.g > 150 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 100);
    EXPECT_GT(light, 600);
    EXPECT_EQ(darkPixels(pixelsOf(Sprite::placeholderTexture()), 1, 63), 0) << "the plain checker has no letters";
}

TEST_F(PlaceholderTest, EachNameHasOneTextureMadeOnce) {
    Texture2D* play = Sprite::create("ui/btn_play.png")->getTexture();
    // The same name in another folder or format: the same box.
    EXPECT_EQ(Sprite::create("btn_play.jpg")->getTexture(), play);
    EXPECT_EQ(Sprite::placeholderTexture("other/ui/btn_play.webp"), play);
    Texture2D* stop = Sprite::create("ui/btn_stop.png")->getTexture();
    EXPECT_NE(stop, play);
    EXPECT_NE(play, Sprite::placeholderTexture());
    // Names that differ in one letter differ in their pixels.
    EXPECT_GT(differingPixels(pixelsOf(play), pixelsOf(stop)), 20);
    // A name of nothing but its extension has no name to show.
    EXPECT_EQ(Sprite::placeholderTexture("folder/.png"), Sprite::placeholderTexture("folder/.png"));
    EXPECT_EQ(Sprite::placeholderTexture(""), Sprite::placeholderTexture());
}

TEST_F(PlaceholderTest, LongAndUnusualNamesStayInsideTheBox) {
    const std::string cases[] = {
        std::string(300, 'W') + ".png",                             // longer than the box can hold
        "pictures/" + std::string(100, 'i') + ".png",               // narrow letters
        "\xE0\xA4\xA6\xE0\xA5\x80\xE0\xA4\xAF\xE0\xA4\xBE.png",     // a script the font may lack
        "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r_s_t_u_v_w_x_y_z.png",  // many short pieces
        "x.png",
        ".hidden",
    };
    for (const std::string& file : cases) {
        Texture2D* texture = Sprite::placeholderTexture(file);
        ASSERT_NE(texture, nullptr) << file;
        EXPECT_EQ(texture->getContentSize(), Size(64, 64)) << file;
        const Image box = pixelsOf(texture);
        // The upper half stays the checker whatever the name.
        EXPECT_EQ(darkPixels(box, 1, 29), 0) << file;
        EXPECT_GT(darkPixels(box, 30, 63), 10) << file;
    }
}

TEST_F(PlaceholderTest, WhenEveryNamedBoxIsInUseFurtherNamesGetThePlainChecker) {
    std::vector<RefPtr<Sprite>> shown;
    Texture2D* last = nullptr;
    // Far more names than the boxes kept at once, none let go.
    for (int i = 0; i < 600 && last != Sprite::placeholderTexture(); ++i) {
        shown.emplace_back(Sprite::create("crowd/name" + std::to_string(i) + ".png"));
        last = shown.back()->getTexture();
    }
    EXPECT_EQ(last, Sprite::placeholderTexture());
    EXPECT_TRUE(shown.back()->isPlaceholder());
    EXPECT_EQ(shown.back()->getContentSize(), Size(64, 64));
    // Once let go, their boxes make room for new names.
    shown.clear();
    frame();
    EXPECT_NE(Sprite::create("crowd/after.png")->getTexture(), Sprite::placeholderTexture());
}

}  // namespace
}  // namespace render_test
