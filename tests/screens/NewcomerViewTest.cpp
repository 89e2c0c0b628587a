// The game as a newcomer first sees it, with no art at all: the newcomer's
// tour is played by the headless runner, and at each of its shots the named
// placeholders and the tile titles are checked in the picture it wrote.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "activity/HostActivity.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "program/Startup.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;
using Pixel = Image::Pixel;

// One shot of the tour and what must be seen in it. The shot's name is also the name of the PNG
// that the runner leaves in the output folder.
struct Stop {
    const char* shot;
    // Placeholders in plain view at that moment: unscaled, unrotated, uncovered.
    std::vector<std::string> pictures;
    // Two-line tile titles on screen.
    std::vector<std::string> titles;
};

// The entries must stand in the order of the tour's shots, because the test plays on to just one
// further shot for each entry. The titles are compared exactly, including the space before each
// line break.
const Stop kStops[] = {
    {"home", {"DVT_MS_Pot1.png", "DVT_MS_Pot2.png", "MS_Title5.png", "MS_Title6.png"}, {}},
    {"levels_page1",
     {"LS_Lvl3.png", "LS_Lvl8.png", "LS_Next.png", "Setting_Back.png"},
     {"BABY SHOWER \nSHOPPING", "INVITATION CARD \nMAKING"}},
    {"levels_page2",
     {"Setting_Back.png", "Setting_4.png", "DVT_MS_Bg_Upper.png"},
     {"RANDAL MATA \nNA LOTA", "BABY SHOWER \nRITUALS"}},
};

// Walks from the node up to the root, since a hidden or faded parent affects its children too.
// Anything below full opacity is refused: it would blend with what lies behind, and the colour
// comparisons would fail.
bool shownWhole(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible() || node->getOpacity() != 255) {
            return false;
        }
    }
    return true;
}

// Visits a parent before its children, and the children in their stored order.
void forEachNode(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    visit(node);
    for (engine::Node* child : node->getChildren()) {
        forEachNode(child, visit);
    }
}

// Gives the first match in visiting order, or null if there is none. The walk still covers the
// whole tree after a match, but later matches are ignored.
template <class T>
T* findShown(const std::function<bool(T*)>& wanted) {
    T* found = nullptr;
    forEachNode(engine::Director::getInstance().getRunningScene(), [&](engine::Node* node) {
        auto* n = dynamic_cast<T*>(node);
        if (found == nullptr && n != nullptr && shownWhole(n) && wanted(n)) {
            found = n;
        }
    });
    return found;
}

// Design points count y upwards from the bottom while image rows count down from the top, at one
// pixel per design unit. In a shot 768 rows high, y = 0.5 reads row 767 and y = 767.5 reads row 0.
Pixel shotAt(const Image& shot, engine::Vec2 design) {
    return shot.at(static_cast<int>(std::floor(design.x)), shot.height() - 1 - static_cast<int>(std::floor(design.y)));
}

// Compares each colour channel by itself and leaves alpha out. A difference equal to the tolerance
// still counts as close.
bool close(Pixel a, Pixel b, int tolerance) {
    auto near = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

Image pixelsOf(engine::Texture2D* texture) {
    return Image(texture->getPixelsWide(), texture->getPixelsHigh(), texture->getPixels(), true);
}

// Of the texels where `expected` and `other` differ, the share the shot
// shows as in `expected`: the sprite's texels are followed through its
// transform into the shot.
double shareShownAs(const Image& shot, const engine::Sprite& sprite, const Image& expected, const Image& other) {
    const engine::AffineTransform toWorld = sprite.getNodeToWorldTransform();
    int differing = 0, matching = 0;
    // The outermost ring of texels is left out, as its colours may mix with whatever lies beside
    // the sprite.
    for (int v = 1; v < expected.height() - 1; ++v) {
        for (int u = 1; u < expected.width() - 1; ++u) {
            // Only texels that tell the two pictures apart are counted. The limit of 60 is wider
            // than the 40 allowed for a match below, so a shot that shows exactly `other` cannot
            // score on any of them.
            if (close(expected.at(u, v), other.at(u, v), 60)) {
                continue;
            }
            ++differing;
            // Takes the middle of the texel and turns the row over, because image rows run down
            // and node coordinates run up. With a height of 100, u = 1 and v = 1 give the point
            // (1.5, 98.5).
            const engine::Vec2 texel{u + 0.5f, static_cast<float>(expected.height()) - (v + 0.5f)};
            matching += close(shotAt(shot, toWorld.apply(texel)), expected.at(u, v), 40) ? 1 : 0;
        }
    }
    // If the two pictures nowhere differ, the share is 0, so a comparison that proves nothing
    // fails the caller's 0.9 limit instead of passing.
    return differing == 0 ? 0.0 : static_cast<double>(matching) / differing;
}

// Both ends belong to the run, so its height is last - first + 1.
struct InkRun {
    int first, last;  // rows, top first
};

// Runs of rows of the label's picture area that hold bright (white) ink.
std::vector<InkRun> inkRowsOf(const Image& shot, engine::Label& label) {
    const engine::Rect r = label.getImageRect();
    const engine::AffineTransform toWorld = label.getNodeToWorldTransform();
    // Two opposite corners are enough only while the label is not rotated; they then give its
    // upright box in the shot.
    const engine::Vec2 low = toWorld.apply({r.getMinX(), r.getMinY()});
    const engine::Vec2 high = toWorld.apply({r.getMaxX(), r.getMaxY()});
    std::vector<InkRun> runs;
    // Rounds outwards so that partly covered rows are included. In a shot 768 rows high, a box
    // from y = 250.6 to y = 300.2 gives top 467 and bottom 518, so rows 467 to 517 are read.
    const int top = shot.height() - static_cast<int>(std::ceil(high.y));
    const int bottom = shot.height() - static_cast<int>(std::floor(low.y));
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x) && !ink; ++x) {
            const Pixel p = shot.at(x, y);
            // The three channels together must pass 450, an average above 150: a grey of 150 is
            // not ink, a grey of 151 is. One such pixel marks the whole row and ends its scan.
            ink = p.r + p.g + p.b > 450;
        }
        // A row extends the last run only if the row just above it had ink too. Ink on rows 3, 4
        // and 7 gives the runs 3 to 4 and 7 to 7.
        if (ink && !runs.empty() && runs.back().last == y - 1) {
            runs.back().last = y;
        } else if (ink) {
            runs.push_back({y, y});
        }
    }
    return runs;
}

// Starts the whole game against an empty asset folder and lets a test play a tour through it piece
// by piece. The running game, the activity and the output folder last for the whole test, so each
// piece goes on from where the one before it stopped.
class NewcomerView : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        out = fs::temp_directory_path() / ("newcomer-view-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(out / "writable");
        fs::create_directories(out / "no-assets");
        // A fixed seed makes the game's draws from this generator the same in each run, before the
        // start-up can make its first one.
        engine::Random::seed(1);
        engine::HttpClient::instance().useCurlLoopbackOnly();
        host::StartupPlan plan;
        plan.memoryPreferences = true;
        // The folder exists but is empty, so pictures can only appear as placeholders.
        plan.assets = (out / "no-assets").string();
        plan.writable = (out / "writable").string() + "/";
        plan.host.galleryDir = (out / "gallery").string();
        plan.host.printSpeech = false;
        plan.makeView = [](const std::string&) -> engine::RenderView* { return engine::HeadlessView::create(); };
        std::string error;
        ASSERT_TRUE(host::startGame(plan, activity, &error)) << error;
        // The start can succeed without a view, on a machine where none can be made. There is then
        // nothing to look at, so the test is skipped rather than failed.
        if (engine::Director::getInstance().getRenderView() == nullptr) {
            GTEST_SKIP() << "no headless GL context";
        }
    }
    // Runs after a skipped or failed set-up as well. The game is taken down before its folder is
    // removed.
    void TearDown() override {
        engine::Director::getInstance().reset();
        activity.uninstall();
        std::error_code ignored;
        fs::remove_all(out, ignored);
    }

    // Plays the lines of the tour up to and including its next shot.
    bool playTo(const host::Script& tour, std::size_t& next) {
        // `next` belongs to the caller and is left just past the shot, ready for the following
        // call. If no shot remains, the part holds whatever lines are left.
        host::Script part{tour.fileName, {}};
        while (next < tour.commands.size()) {
            part.commands.push_back(tour.commands[next++]);
            if (part.commands.back().kind == host::Command::Kind::Shot) {
                break;
            }
        }
        // Each part gets a new runner, but all of them share the activity and the recorders, and
        // write into the same output folder.
        host::ScriptRunner runner({out.string(), &activity, &audio, &urls});
        const host::RunResult result = runner.run(part);
        EXPECT_EQ(result.exitCode, 0) << result.message;
        return result.exitCode == 0;
    }

    fs::path out;
    // These references are set while the fixture is constructed, before SetUp, so the recorders
    // are already in place when the game starts.
    engine::RecordingAudioBackend& audio = engine::installRecordingAudio();
    engine::RecordingUrlOpener& urls = engine::UrlOpener::instance().useRecording();
    host::HostActivity activity;
};

TEST_F(NewcomerView, ShotsShowThePicturesNamesAndWholeTileTitles) {
    const host::ParseResult parsed = host::loadScript(DOVETIDE_SOURCE_DIR "/tests/tours/newcomer_view.tour");
    ASSERT_FALSE(parsed.error) << *parsed.error;
    std::size_t next = 0;
    for (const Stop& stop : kStops) {
        ASSERT_TRUE(playTo(parsed.script, next)) << stop.shot;
        const std::optional<Image> shot = Image::load((out / (std::string(stop.shot) + ".png")).string());
        ASSERT_TRUE(shot) << stop.shot;

        for (std::size_t i = 0; i < stop.pictures.size(); ++i) {
            const std::string& file = stop.pictures[i];
            // The last picture is paired with the first, so a stop with pictures needs at least
            // two of them: a picture compared with itself would score 0.
            const std::string& neighbour = stop.pictures[(i + 1) % stop.pictures.size()];
            engine::Sprite* sprite = findShown<engine::Sprite>(
                [&](engine::Sprite* s) { return s->isPlaceholder() && s->getFileName() == file; });
            ASSERT_NE(sprite, nullptr) << stop.shot << ": " << file;
            const Image named = pixelsOf(engine::Sprite::placeholderTexture(file));
            // Its name, not the plain checker, and not another name either.
            EXPECT_GT(shareShownAs(*shot, *sprite, named, pixelsOf(engine::Sprite::placeholderTexture())), 0.9)
                << stop.shot << ": " << file;
            // The plain checker alone would not show a mix-up of names. This second comparison
            // counts only the texels where the two names' pictures differ.
            EXPECT_GT(shareShownAs(*shot, *sprite, named, pixelsOf(engine::Sprite::placeholderTexture(neighbour))), 0.9)
                << stop.shot << ": " << file << " against " << neighbour;
        }

        for (const std::string& title : stop.titles) {
            engine::Label* label = findShown<engine::Label>([&](engine::Label* l) { return l->getString() == title; });
            ASSERT_NE(label, nullptr) << stop.shot << ": " << title;
            // Two lines of capitals: two runs of ink rows of one height, apart.
            const std::vector<InkRun> runs = inkRowsOf(*shot, *label);
            // A title cut down to one line would give one run, and lines that touch would merge
            // into one.
            ASSERT_EQ(runs.size(), 2u) << stop.shot << ": " << title;
            const int first = runs[0].last - runs[0].first + 1;
            const int second = runs[1].last - runs[1].first + 1;
            EXPECT_EQ(first, second) << stop.shot << ": " << title;
            // Two lines clipped by the same amount would still be equal in height, so a least
            // height is required as well.
            EXPECT_GE(first, 7) << stop.shot << ": " << title;
        }
    }
}

}  // namespace
