// The work of laying out very long texts, counted in bytes handed to the
// font to be measured: it follows the text's length, and a fixed box bounds
// it whatever the length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Label.h"
#include "render/ttf/TextLayout.h"
#include "support/LogCapture.h"
#include "support/World.h"

using namespace engine;

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

std::string words(std::size_t bytes) {
    static const char* const pool[] = {"a", "garland", "of", "marigold", "petals", "for", "the", "aarti", "plate"};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += pool[i % std::size(pool)];
        text += ' ';
    }
    text.resize(bytes);
    return text;
}

ttf::TextStyle style(float width, float height, bool shrink, int size = 40) {
    ttf::TextStyle s;
    s.fontPath = DOVETIDE_FALLBACK_FONT_FOR_TESTS;
    s.fontSize = size;
    s.dimensions = Size(width, height);
    s.shrinkToFit = shrink;
    return s;
}

}  // namespace

TEST(TextLayoutWork, EachLineIsMeasuredAboutOnceSoTheWorkFollowsTheLength) {
    // Wrapped in a wide box: a word at a time, the joined line only near the edge.
    for (std::size_t bytes : {std::size_t{4096}, std::size_t{32768}}) {
        const std::string text = words(bytes);
        const ttf::TextLayout layout = ttf::layoutText(text, style(700, 0, false, 6));
        EXPECT_FALSE(layout.truncated) << bytes;
        EXPECT_GT(layout.lines.size(), 10u) << bytes;
        EXPECT_LE(layout.measuredBytes, 4 * bytes) << bytes;
    }
    // One line with no box: measured once.
    const std::string line = words(64 * 1024);
    const ttf::TextLayout one = ttf::layoutText(line, style(0, 0, false));
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_LE(one.measuredBytes, line.size() + 16);
}

TEST(TextLayoutWork, VeryLongTextsAreLaidOutInBoundedWork) {
    struct Case {
        const char* what;
        std::string text;
        ttf::TextStyle style;
    };
    const std::string oneMegabyte = words(kMegabyte);
    const std::string twentyMegabytes = words(20 * kMegabyte);
    // No spaces at all, and characters of no width: a line cannot be found by words.
    const std::string oneWord(20 * kMegabyte, 'W');
    std::string zeroWidth;
    while (zeroWidth.size() < 4 * kMegabyte) {
        zeroWidth += "\xE2\x80\x8B";  // zero-width space
    }
    const Case cases[] = {
        {"1 MB, one line", oneMegabyte, style(0, 0, false)},
        {"1 MB, wrapped", oneMegabyte, style(710, 0, false)},
        {"1 MB, shrunk into a card", oneMegabyte, style(710, 350, true)},
        {"20 MB, shrunk into a card", twentyMegabytes, style(710, 350, true)},
        {"20 MB, past a fixed box", twentyMegabytes, style(710, 350, false)},
        {"20 MB, one word", oneWord, style(710, 350, true)},
        {"4 MB of zero-width characters", zeroWidth, style(710, 350, true)},
    };
    for (const Case& c : cases) {
        const ttf::TextLayout layout = ttf::layoutText(c.text, c.style);
        EXPECT_TRUE(layout.truncated) << c.what;
        EXPECT_FALSE(layout.lines.empty()) << c.what;
        // A few passes over the start the layout reads, whatever the length.
        EXPECT_LE(layout.measuredBytes, 16 * ttf::kMaxTextBytes) << c.what;
        const ttf::Picture picture = ttf::rasterise(layout, c.style);
        EXPECT_LE(picture.image.width(), ttf::kMaxPictureSide) << c.what;
        EXPECT_LE(picture.image.height(), ttf::kMaxPictureSide) << c.what;
    }
    // Past the start it reads, the length makes no difference at all.
    const ttf::TextLayout shorter = ttf::layoutText(oneMegabyte, style(710, 350, true));
    const ttf::TextLayout longer = ttf::layoutText(twentyMegabytes, style(710, 350, true));
    EXPECT_EQ(shorter.measuredBytes, longer.measuredBytes);
    EXPECT_EQ(shorter.fontSize, longer.fontSize);
}

TEST(TextLayoutWork, ALabelOfTwentyMegabytesShowsItsStartWithOneWarning) {
    testing_support::World world;
    testing_support::LogCapture log;
    const std::string text = words(20 * kMegabyte);
    RefPtr<Label> label(Label::createWithTTF(text, DOVETIDE_FALLBACK_FONT_FOR_TESTS, 40, Size{710, 350}));
    label->setOverflow(Label::Overflow::Shrink);
    EXPECT_EQ(label->getContentSize(), (Size{710, 350}));
    EXPECT_GE(label->getRenderedFontSize(), 1);
    EXPECT_FALSE(label->getImage().empty());
    EXPECT_EQ(label->getImage().width(), 710);
    EXPECT_EQ(log.warnings().size(), 1u);
}
