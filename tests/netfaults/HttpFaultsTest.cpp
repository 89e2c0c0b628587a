// The HTTP client and the downloader against servers that misbehave: each
// request ends on its own within the short timeouts set here, reports a
// failure, and a download leaves no file behind (a picture made from the
// destination then shows the placeholder).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FaultServer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "support/FolderListing.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/World.h"

namespace netfaults {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t kCap = std::size_t{1} << 20;

engine::HttpSettings shortSettings() {
    engine::HttpSettings s;
    s.connectTimeout = 500ms;
    s.requestTimeout = 1500ms;
    s.maxBodySize = kCap;
    s.maxRedirects = 3;
    return s;
}

// Drains the engine thread's queue until `done`; the limit is far past the
// timeouts above and only stops a hung test.
bool pumpUntil(const std::function<bool()>& done) { return testing_support::pumpUntil(done, 20s); }

using testing_support::filesIn;

struct Fault {
    const char* path;
    bool anyResponse;  // a status line arrived
};

// Every fault but the truncated picture, which is a whole response.
const Fault kFaults[] = {
    {"/silent", false}, {"/stall-headers", true}, {"/huge", true}, {"/huge-unsized", true},
    {"/reset", true},   {"/loop", true},          {"/ping", true},
};

class HttpFaults : public ::testing::Test {
protected:
    testing_support::World world;
    FaultServer server;
    std::string folder = engine::FileUtils::instance().getWritablePath() + "downloads/";

    void SetUp() override {
        ASSERT_TRUE(server.ok());
        engine::HttpClient::instance().useCurl();
        engine::HttpClient::instance().setSettings(shortSettings());
        fs::create_directories(folder);
    }
    void TearDown() override { engine::HttpClient::instance().useCanned(); }
};

TEST_F(HttpFaults, EveryFaultEndsInOneFailedAnswer) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.path);
        int answers = 0;
        engine::HttpResponse got;
        engine::HttpClient::instance().get(server.url(f.path), [&](const engine::HttpResponse& r) {
            ++answers;
            got = r;
        });
        ASSERT_TRUE(pumpUntil([&] { return answers > 0; })) << "no answer: the request hung";
        EXPECT_FALSE(got.succeeded);
        EXPECT_FALSE(got.error.empty());
        if (!f.anyResponse) {
            EXPECT_EQ(got.code, 0) << "no status arrived";
        }
        // Nothing late: one more drain brings no second answer.
        std::this_thread::sleep_for(20ms);
        engine::MainThreadQueue::instance().drain();
        EXPECT_EQ(answers, 1);
    }
}

TEST_F(HttpFaults, AnOversizedBodyStopsNearTheCap) {
    for (const char* path : {"/huge", "/huge-unsized"}) {
        SCOPED_TRACE(path);
        bool done = false;
        engine::HttpResponse got;
        engine::HttpClient::instance().get(server.url(path), [&](const engine::HttpResponse& r) {
            done = true;
            got = r;
        });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_EQ(got.code, 200) << "the status is kept";
        EXPECT_FALSE(got.succeeded);
        EXPECT_LE(got.body.size(), kCap) << "no more than the cap is handed over";
    }
    // Far less than the 2 x 64 MiB on offer went over the wire.
    EXPECT_LT(server.streamedBytes(), std::size_t{32} << 20);
}

TEST_F(HttpFaults, ARedirectLoopStopsAtTheLimit) {
    bool done = false;
    engine::HttpClient::instance().get(server.url("/loop"), [&](const engine::HttpResponse&) { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    // The first request and at most maxRedirects follow-ups.
    EXPECT_GE(server.hits("/loop"), 1);
    EXPECT_LE(server.hits("/loop"), 1 + shortSettings().maxRedirects);
}

TEST_F(HttpFaults, ATruncatedPictureArrivesWholeButDecodesToNothing) {
    bool done = false;
    engine::HttpResponse got;
    engine::HttpClient::instance().get(server.url("/truncated.png"), [&](const engine::HttpResponse& r) {
        done = true;
        got = r;
    });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_TRUE(got.succeeded) << "the response itself is complete";
    EXPECT_EQ(got.body.size(), wholePng().size() / 2);
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::Image::decode(got.body, "truncated.png").has_value());
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"cannot load picture 'truncated.png': data ends too early"});
}

struct DownloadOutcome {
    int successes = 0;
    int errors = 0;
    engine::DownloadError error;
};

std::unique_ptr<engine::Downloader> downloaderFor(DownloadOutcome& out) {
    auto d = std::make_unique<engine::Downloader>();
    d->setSettings(shortSettings());
    d->setOnSuccess([&out](const engine::DownloadTask&) { ++out.successes; });
    d->setOnError([&out](const engine::DownloadTask&, const engine::DownloadError& e) {
        ++out.errors;
        out.error = e;
    });
    return d;
}

TEST_F(HttpFaults, AFailedDownloadLeavesNoFileAndThePlaceholderShows) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.path);
        DownloadOutcome out;
        auto downloader = downloaderFor(out);
        const std::string destination = folder + "icon.png";
        ASSERT_TRUE(downloader->start(server.url(f.path), destination, "fault"));
        ASSERT_TRUE(pumpUntil([&] { return out.successes + out.errors > 0; })) << "the download hung";
        EXPECT_EQ(out.successes, 0);
        EXPECT_EQ(out.errors, 1);
        EXPECT_TRUE(filesIn(folder).empty()) << "neither the file nor its temporary part is left";
        engine::Sprite* sprite = engine::Sprite::create(destination);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->isPlaceholder());
    }
}

TEST_F(HttpFaults, ADownloaderGoneMidTransferLeavesNoFile) {
    for (const char* path : {"/silent", "/stall-headers", "/huge"}) {
        SCOPED_TRACE(path);
        DownloadOutcome out;
        auto downloader = downloaderFor(out);
        ASSERT_TRUE(downloader->start(server.url(path), folder + "icon.png", "gone"));
        // Let the transfer get under way, then walk away from it.
        ASSERT_TRUE(pumpUntil([&] { return server.hits(path) > 0; }));
        downloader.reset();
        std::this_thread::sleep_for(50ms);
        engine::MainThreadQueue::instance().drain();
        EXPECT_EQ(out.successes + out.errors, 0) << "no callback after the downloader went";
        // Its worker may still be closing the temporary file; it goes with it.
        EXPECT_TRUE(pumpUntil([&] { return filesIn(folder).empty(); }));
    }
}

TEST_F(HttpFaults, ATruncatedPictureDownloadIsAFileThatShowsThePlaceholder) {
    DownloadOutcome out;
    auto downloader = downloaderFor(out);
    const std::string destination = folder + "icon.png";
    ASSERT_TRUE(downloader->start(server.url("/truncated.png"), destination, "half"));
    ASSERT_TRUE(pumpUntil([&] { return out.successes + out.errors > 0; }));
    // The transfer was whole: judging the picture is the caller's business.
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"icon.png"});
    testing_support::LogCapture log;
    engine::Sprite* sprite = engine::Sprite::create(destination);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(log.warnings().size(), 1u) << "one warning for the picture";
}

}  // namespace
}  // namespace netfaults
