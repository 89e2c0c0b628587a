/*
 * Creates labels from a TrueType font and checks their size, line count and rendered picture.
 * Since glyph shapes depend on the font, most position checks use the bounding box of inked pixels
 * with some tolerance. A label collects its text and style first and lays out its lines when they
 * are needed; the last two tests follow this through a running total of measured bytes. They also
 * release labels and drain the autorelease pool before expecting a fresh layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawableTestUtil.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Texture2D.h"
#include "render/ttf/TextLayout.h"
#include "support/LogCapture.h"
#include "support/World.h"

using namespace engine;

namespace {

const std::string kFont = DOVETIDE_FALLBACK_FONT_FOR_TESTS;

struct Ink {
    // Start values that the first inked pixel replaces; if none is found, maxX stays -1 and any()
    // is false.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
};

// Bounding box of clearly inked pixels (rows counted from the top).
Ink inkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha of 64 or less is taken as no ink, so faint glyph edges do not widen the box.
            if (image.at(x, y).a > 64) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

class LabelTest : public ::testing::Test {
protected:
    testing_support::World world;
    // Only a missing font may warn here.
    testing_support::LogCapture log{testing_support::LogCapture::Warnings::Unexpected};
};

}  // namespace

TEST_F(LabelTest, AlignmentPlacesTheInkInsideTheBox) {
    struct Case {
        Label::HAlign h;
        Label::VAlign v;
        const char* where;
    };
    // Each case pairs one horizontal with one vertical setting, so three cases reach the six
    // values the switches below handle.
    const Case cases[] = {
        {Label::HAlign::Left, Label::VAlign::Top, "left top"},
        {Label::HAlign::Center, Label::VAlign::Center, "centre"},
        {Label::HAlign::Right, Label::VAlign::Bottom, "right bottom"},
    };
    for (const Case& c : cases) {
        RefPtr<Label> label(Label::createWithTTF("Hello", kFont, 32, Size{300, 120}, c.h, c.v));
        ASSERT_TRUE(label) << c.where;
        EXPECT_EQ(label->getContentSize(), (Size{300, 120})) << c.where;
        const Image& image = label->getImage();
        ASSERT_EQ(image.width(), 300);
        ASSERT_EQ(image.height(), 120);
        EXPECT_TRUE(image.premultiplied());
        const Ink ink = inkOf(image);
        ASSERT_TRUE(ink.any()) << c.where;
        const int midX = (ink.minX + ink.maxX) / 2, midY = (ink.minY + ink.maxY) / 2;
        switch (c.h) {
            // Glyphs need not touch the side of the box: a few pixels of the font's own spacing
            // are allowed, 8 at the left and about 10 at the right.
            case Label::HAlign::Left: EXPECT_LT(ink.minX, 8) << c.where; break;
            case Label::HAlign::Center: EXPECT_NEAR(midX, 150, 6) << c.where; break;
            case Label::HAlign::Right: EXPECT_GT(ink.maxX, 290) << c.where; break;
        }
        switch (c.v) {
            case Label::VAlign::Top: EXPECT_LT(ink.minY, 16) << c.where; break;
            case Label::VAlign::Center: EXPECT_NEAR(midY, 60, 8) << c.where; break;
            case Label::VAlign::Bottom: EXPECT_GT(ink.maxY, 100) << c.where; break;
        }
    }
}

TEST_F(LabelTest, WithoutDimensionsTheBoxIsTheTextExtent) {
    RefPtr<Label> shortLabel(Label::createWithTTF("Hi", kFont, 24));
    RefPtr<Label> longLabel(Label::createWithTTF("Hi there, friend", kFont, 24));
    const Size s = shortLabel->getContentSize();
    EXPECT_GT(s.width, 0);
    EXPECT_GT(s.height, 20);
    // Sixteen characters against two, so the width must grow more than threefold while the height,
    // still one line, stays equal.
    EXPECT_GT(longLabel->getContentSize().width, s.width * 3);
    EXPECT_EQ(longLabel->getContentSize().height, s.height);
    EXPECT_EQ(shortLabel->getImage().width(), static_cast<int>(s.width));
    EXPECT_EQ(shortLabel->getAnchorPoint(), (Vec2{0.5f, 0.5f}));

    // "\n" adds a line; the spacing (negative too) is added between lines.
    RefPtr<Label> two(Label::createWithTTF("Hi\nHi", kFont, 24));
    EXPECT_EQ(two->getLineCount(), 2);
    const float twoHigh = two->getContentSize().height;
    EXPECT_NEAR(twoHigh, 2 * s.height, 1);
    // Two lines have one gap, so -6 takes 6 off the height once. The 10 set afterwards replaces it
    // rather than adding to it: the comparison is again with twoHigh.
    two->setLineSpacing(-6);
    EXPECT_NEAR(two->getContentSize().height, twoHigh - 6, 1);
    two->setLineSpacing(10);
    EXPECT_NEAR(two->getContentSize().height, twoHigh + 10, 1);
}

TEST_F(LabelTest, FixedWidthWrapsWordsAndKeepsInkInside) {
    // A height of 0 leaves the height free, so the box follows the number of lines; the width of
    // 110 stays fixed.
    RefPtr<Label> label(Label::createWithTTF("one two three four five six", kFont, 24, Size{110, 0}));
    EXPECT_GE(label->getLineCount(), 3);
    EXPECT_EQ(label->getContentSize().width, 110);
    const Ink ink = inkOf(label->getImage());
    ASSERT_TRUE(ink.any());
    EXPECT_LT(ink.maxX, 110);
    // The box grows with the lines: the last line's ink is in it.
    EXPECT_GT(ink.maxY, label->getContentSize().height * 0.7f);

    // A word wider than the box is cut between characters (here two bytes each).
    RefPtr<Label> cut(Label::createWithTTF("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", kFont,
                                           24, Size{40, 0}));
    // There is no space to break at, and a cut inside a two-byte pair would tear a character
    // apart.
    EXPECT_GE(cut->getLineCount(), 3);
    EXPECT_LT(inkOf(cut->getImage()).maxX, 40);
}

TEST_F(LabelTest, ShrinkMakesOverflowingTextFitTheBox) {
    const std::string text = "A rather long caption for a small box";
    RefPtr<Label> clipped(
        Label::createWithTTF(text, kFont, 40, Size{160, 60}, Label::HAlign::Center, Label::VAlign::Center));
    RefPtr<Label> shrunk(
        Label::createWithTTF(text, kFont, 40, Size{160, 60}, Label::HAlign::Center, Label::VAlign::Center));
    shrunk->setOverflow(Label::Overflow::Shrink);

    EXPECT_EQ(clipped->getRenderedFontSize(), 40);
    EXPECT_LT(shrunk->getRenderedFontSize(), 40);
    EXPECT_GT(shrunk->getRenderedFontSize(), 4);
    EXPECT_EQ(shrunk->getContentSize(), (Size{160, 60}));
    // Clipped text runs off the top edge; shrunk text leaves a margin.
    EXPECT_EQ(inkOf(clipped->getImage()).minY, 0);
    const Ink fit = inkOf(shrunk->getImage());
    ASSERT_TRUE(fit.any());
    EXPECT_GT(fit.minY, 0);
    EXPECT_LT(fit.maxY, 59);
    EXPECT_LT(fit.maxX, 160);

    // Text that already fits keeps its size.
    shrunk->setString("Hi");
    // A new text starts again from the requested 40, not from the reduced size of the previous
    // text.
    EXPECT_EQ(shrunk->getRenderedFontSize(), 40);
}

TEST_F(LabelTest, PictureGrowsPastTheBoxOnlyWhereTheInkIs) {
    RefPtr<Label> label(
        Label::createWithTTF("Hi", kFont, 24, Size{120, 40}, Label::HAlign::Center, Label::VAlign::Top));
    EXPECT_EQ(label->getImageRect(), Rect(0, 0, 120, 40));

    // Three lines in a box for one: the picture runs down past the box, the box stays.
    label->setString("Hi\nHi\nHi");
    EXPECT_EQ(label->getContentSize(), (Size{120, 40}));
    // The rect is in box coordinates, with y going up from the box's bottom edge: lines running
    // out of a top-aligned box push minY below 0 and leave maxY at 40.
    const Rect grown = label->getImageRect();
    EXPECT_EQ(grown.getMinX(), 0);
    EXPECT_EQ(grown.getMaxX(), 120);
    EXPECT_EQ(grown.getMaxY(), 40);
    EXPECT_LT(grown.getMinY(), -30);
    EXPECT_EQ(label->getImage().height(), static_cast<int>(grown.size.height));
    const Ink ink = inkOf(label->getImage());
    EXPECT_GT(ink.maxY, label->getImage().height() - 10) << "the last line reaches the picture's bottom";

    // Drawn as one quad over the picture, placed by the box.
    label->setPosition(100, 50);
    drawables_test::RecordingRenderer renderer;
    label->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    ASSERT_EQ(renderer.calls.size(), 1u);
    // The anchor is taken from the 120 x 40 box, not from the taller picture: the box spans (40,
    // 30) to (160, 70), and the quad starts lower by the amount minY is below 0.
    EXPECT_EQ(renderer.calls[0].vertices[0].position, (Vec2{100 - 60, 50 - 20 + grown.getMinY()}));
    EXPECT_EQ(renderer.calls[0].vertices[3].position, (Vec2{100 + 60, 50 + 20}));
}

TEST_F(LabelTest, TextColourIsPremultipliedIntoTheInk) {
    // At size 40 the strokes are thick enough to hold fully covered pixels, whose alpha is the
    // text colour's own 128.
    RefPtr<Label> label(Label::createWithTTF("Ink", kFont, 40));
    label->setTextColor(Color4B{255, 0, 0, 128});
    const Image& image = label->getImage();
    Image::Pixel strongest;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.at(x, y).a > strongest.a)
                strongest = image.at(x, y);
        }
    }
    EXPECT_NEAR(strongest.a, 128, 1);
    EXPECT_EQ(strongest.r, strongest.a);
    EXPECT_EQ(strongest.g, 0);
    EXPECT_EQ(strongest.b, 0);
}

TEST_F(LabelTest, EmptyStringGivesAnEmptyLabel) {
    RefPtr<Label> label(Label::createWithTTF("", kFont, 24));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(label->getLineCount(), 0);
    EXPECT_TRUE(label->getImage().empty());
    // No picture means no texture, and visiting the label then submits nothing.
    EXPECT_EQ(label->getTexture(), nullptr);
    drawables_test::RecordingRenderer renderer;
    label->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    EXPECT_TRUE(renderer.calls.empty());

    // Emptied later, in a fixed box: the box stays, the ink goes.
    RefPtr<Label> boxed(Label::createWithTTF("Hi", kFont, 24, Size{50, 30}));
    boxed->setString("");
    EXPECT_EQ(boxed->getContentSize(), (Size{50, 30}));
    EXPECT_TRUE(boxed->getImage().empty());
    // Line breaks alone carry no ink, so this must end up with the same empty picture as the empty
    // text.
    boxed->setString("\n\n");
    EXPECT_TRUE(boxed->getImage().empty());
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(LabelTest, TextureIsRebuiltOnlyWhenTextOrStyleChanges) {
    RefPtr<Label> label(Label::createWithTTF("Score 1", kFont, 24));
    // Held by a RefPtr so that the old texture stays alive; once freed, its address could be
    // reused for the new one and the pointers would compare equal by chance.
    RefPtr<Texture2D> first(label->getTexture());
    ASSERT_TRUE(first);
    EXPECT_EQ(label->getTexture(), first.get());
    // Setting a value the label already has must not discard the texture; white is the colour it
    // starts with.
    label->setString("Score 1");
    label->setTextColor(Color4B::WHITE);
    EXPECT_EQ(label->getTexture(), first.get());
    label->setString("Score 2");
    RefPtr<Texture2D> second(label->getTexture());
    EXPECT_NE(second.get(), first.get());
    label->setTextColor(Color4B{0, 0, 0, 255});
    EXPECT_NE(label->getTexture(), second.get());

    // Drawn as one quad of the label's box in world space.
    label->setPosition(100, 50);
    drawables_test::RecordingRenderer renderer;
    label->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].texture, label->getTexture());
    const Size s = label->getContentSize();
    EXPECT_EQ(renderer.calls[0].vertices[0].position, (Vec2{100 - s.width / 2, 50 - s.height / 2}));
    EXPECT_EQ(renderer.calls[0].vertices[3].position, (Vec2{100 + s.width / 2, 50 + s.height / 2}));
}

TEST_F(LabelTest, MissingFontFallsBackWithOneWarning) {
    RefPtr<Label> a(Label::createWithTTF("Hello", "fonts/NoSuchFont.ttf", 24));
    RefPtr<Label> b(Label::createWithTTF("World", "fonts/NoSuchFont.ttf", 24));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // The label reports the font it really uses. Both labels ask for the same missing path, and
    // the warning is given once for the two of them.
    EXPECT_EQ(a->getFontPath(), kFont);
    EXPECT_TRUE(inkOf(a->getImage()).any());
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(LabelTest, AFixedBoxIsLaidOutOnceInItsLastStyle) {
    // The final style: a shrinking name card, as a grid of cards makes them.
    ttf::TextStyle last;
    last.fontPath = kFont;
    last.fontSize = 45;
    last.lineSpacing = -5.0f;
    last.dimensions = Size{170, 55};
    last.hAlign = Label::HAlign::Center;
    last.vAlign = Label::VAlign::Center;
    last.shrinkToFit = true;
    last.color = Color4B::BLACK;
    const std::string text = "Sweet Shop Party 42";
    // The reference result is made straight from the layout functions, without a label, and before
    // a case takes its byte count, so its own measuring is not counted.
    const ttf::TextLayout expected = ttf::layoutText(text, last);
    const Image expectedPicture = ttf::rasterise(expected, last).image;

    struct Case {
        const char* what;
        const char* firstText;
        void (*restyle)(Label&);
    };
    const Case cases[] = {
        {"spacing, then shrink", "Sweet Shop Party 42",
         [](Label& l) {
             l.setLineSpacing(-5.0f);
             l.setOverflow(Label::Overflow::Shrink);
         }},
        {"shrink, then spacing", "Sweet Shop Party 42",
         [](Label& l) {
             l.setOverflow(Label::Overflow::Shrink);
             l.setLineSpacing(-5.0f);
         }},
        {"another text and box first", "Other",
         [](Label& l) {
             // The detour through another text and a 90 x 20 box must leave no trace: the last two
             // calls bring back 170 x 55 and the reference text.
             l.setString("A much longer name that wraps");
             l.setDimensions(90, 20);
             l.setOverflow(Label::Overflow::Shrink);
             l.setLineSpacing(-5.0f);
             l.setDimensions(170, 55);
             l.setString("Sweet Shop Party 42");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is a running total, so the checks work on the difference from here.
        const std::size_t before = ttf::measuredBytesSoFar();
        RefPtr<Label> label(
            Label::createWithTTF(c.firstText, kFont, 45, Size{170, 55}, Label::HAlign::Center, Label::VAlign::Center));
        label->setTextColor(Color4B::BLACK);
        c.restyle(*label);
        EXPECT_EQ(ttf::measuredBytesSoFar(), before) << "nothing is measured before the lines are needed";
        EXPECT_EQ(label->getContentSize(), (Size{170, 55}));

        EXPECT_EQ(label->getRenderedFontSize(), expected.fontSize);
        EXPECT_EQ(label->getLineCount(), static_cast<int>(expected.lines.size()));
        EXPECT_EQ(label->getImage().pixels(), expectedPicture.pixels());
        // Font size, line count and picture have been asked for by now, and together they may cost
        // a single layout; the texture request below must add nothing.
        EXPECT_EQ(ttf::measuredBytesSoFar() - before, expected.measuredBytes) << "laid out once";
        label->getTexture();
        EXPECT_EQ(ttf::measuredBytesSoFar() - before, expected.measuredBytes);
        // Both steps are needed: reset drops this reference, and the drain drops the one
        // createWithTTF left in the pool.
        label.reset();
        // Gone, so the next case's label shares nothing with it.
        AutoreleasePool::instance().drain();
    }
}

TEST_F(LabelTest, IdenticalLabelsShareOneLayoutAndOnePicture) {
    auto caption = [](const Color4B& colour) {
        RefPtr<Label> label(
            Label::createWithTTF("INSTALL", kFont, 24, Size{64, 64}, Label::HAlign::Center, Label::VAlign::Center));
        label->setOverflow(Label::Overflow::Shrink);
        label->setTextColor(colour);
        return label;
    };
    const std::size_t before = ttf::measuredBytesSoFar();
    std::vector<RefPtr<Label>> cards;
    for (int i = 0; i < 100; ++i) {
        cards.push_back(caption(Color4B::WHITE));
    }
    // Layout happens on demand, so this first request pays for it and the other 99 labels must add
    // no measured bytes.
    Texture2D* texture = cards[0]->getTexture();
    ASSERT_NE(texture, nullptr);
    const std::size_t oneLayout = ttf::measuredBytesSoFar() - before;
    EXPECT_GT(oneLayout, 0u);
    for (const RefPtr<Label>& card : cards) {
        EXPECT_EQ(card->getTexture(), texture);
    }
    EXPECT_EQ(ttf::measuredBytesSoFar() - before, oneLayout) << "laid out once";

    // Another colour: a picture of its own, the same lines.
    RefPtr<Label> black = caption(Color4B::BLACK);
    // Measuring does not depend on colour, so the layout is shared while the coloured pixels are
    // not.
    EXPECT_NE(black->getTexture(), texture);
    EXPECT_EQ(black->getRenderedFontSize(), cards[0]->getRenderedFontSize());
    EXPECT_EQ(ttf::measuredBytesSoFar() - before, oneLayout);

    // One card changed shows its new text alone.
    cards[1]->setString("OPEN");
    // cards[2] is checked as well: the change must move one card to a new picture and leave the
    // shared one to the others.
    EXPECT_NE(cards[1]->getTexture(), texture);
    EXPECT_EQ(cards[2]->getTexture(), texture);

    // Once no label shows it, nothing is kept: a new caption is laid out again.
    cards.clear();
    // black uses the same lines, so it has to go as well, or the layout would survive and the new
    // caption would have nothing to measure.
    black.reset();
    AutoreleasePool::instance().drain();
    const std::size_t again = ttf::measuredBytesSoFar();
    EXPECT_NE(caption(Color4B::WHITE)->getTexture(), nullptr);
    EXPECT_EQ(ttf::measuredBytesSoFar() - again, oneLayout);
}
