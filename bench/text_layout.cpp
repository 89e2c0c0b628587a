// Laying out and drawing labels of very long text: one line of 1 MB, 1 MB
// wrapped in a box 710 wide, 1 MB, 20 MB and 60 KB shrunk into a 710 x 350
// box, and a short card text for comparison. Layout happens when the text is
// set.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"

namespace {

using namespace engine;

constexpr std::size_t kMegabyte = 1024 * 1024;

// Words of several lengths, a space between them.
std::string sampleText(std::size_t bytes) {
    static const char* const words[] = {"the",   "little", "ones",     "make",   "a",      "garland",
                                        "of",    "yellow", "marigold", "petals", "for",    "the",
                                        "aarti", "plate",  "and",      "sing",   "softly", "together"};
    std::string text;
    text.reserve(bytes + 16);
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += words[i % std::size(words)];
        text += ' ';
    }
    text.resize(bytes);
    return text;
}

struct Case {
    std::size_t bytes;
    Size box;
    bool shrink;
    float fontSize;
};

const Case kCases[] = {
    {kMegabyte, {}, false, 24},              // 0: one label, no box
    {kMegabyte, {710, 0}, false, 40},        // 1: wrapped, the box grows with the lines
    {kMegabyte, {710, 350}, true, 40},       // 2: shrunk into an intro card's box
    {20 * kMegabyte, {710, 350}, true, 40},  // 3: the same with 20 MB
    {150, {710, 350}, true, 40},             // 4: a card's own text
    {60 * 1024, {710, 350}, true, 40},       // 5: just under what is read: every size tried
};

RefPtr<Label> makeLabel(const Case& c) {
    RefPtr<Label> label(Label::createWithTTF("", DOVETIDE_BENCH_FONT, c.fontSize, c.box));
    if (c.shrink) {
        label->setOverflow(Label::Overflow::Shrink);
    }
    return label;
}

// Sets the text again and again (a change lays it out anew), with or without
// making the picture, as the first frame showing the label does.
void setTextRepeatedly(benchmark::State& state, bool withPicture) {
    const Case& c = kCases[state.range(0)];
    const std::string text = sampleText(c.bytes);
    const std::string other = text.substr(1);
    RefPtr<Label> label = makeLabel(c);
    bool flip = false;
    for (auto _ : state) {
        label->setString((flip = !flip) ? text : other);
        benchmark::DoNotOptimize(withPicture ? label->getImage().width() : label->getLineCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
    state.counters["lines"] = label->getLineCount();
    state.counters["size"] = label->getRenderedFontSize();
    if (withPicture) {
        state.counters["picture_w"] = label->getImage().width();
        state.counters["picture_h"] = label->getImage().height();
    }
}

void BM_LabelLayout(benchmark::State& state) { setTextRepeatedly(state, false); }
BENCHMARK(BM_LabelLayout)->DenseRange(0, 5)->ArgName("case")->Unit(benchmark::kMillisecond);

void BM_LabelPicture(benchmark::State& state) { setTextRepeatedly(state, true); }
BENCHMARK(BM_LabelPicture)->DenseRange(0, 5)->ArgName("case")->Unit(benchmark::kMillisecond);

}  // namespace
