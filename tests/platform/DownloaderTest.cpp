/*
 * Runs Downloader against a local HTTP server, and once against canned answers, and checks both
 * what it reports and what it leaves on disk. A transfer ends on a worker, which posts its result
 * to MainThreadQueue; the destination file appears and the callback runs only when the engine
 * thread takes that result. Several tests stop between those two steps to destroy the downloader
 * or drop the queue. Callbacks write into an Outcome held by reference, so it must outlive the
 * downloader.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "PlatformTest.h"
#include "engine/platform/CannedHttp.h"
#include "engine/platform/Downloader.h"
#include "support/Pump.h"

namespace platform_test {

using testing_support::pumpUntil;
using testing_support::waitForPosted;
namespace {

using engine::Downloader;
using engine::DownloadError;
using engine::DownloadTask;
using namespace std::chrono_literals;

// What one downloader reported.
struct Outcome {
    // Counted rather than flagged, so a result delivered twice shows up as 2.
    int successes = 0;
    int errors = 0;
    // Stays empty until a callback runs, which tells "never called" apart from a task with blank
    // fields.
    std::optional<DownloadTask> task;
    DownloadError error;
    // Sampled inside the success callback, because a check made afterwards could not show that the
    // file was there first.
    bool destinationExistedAtCallback = false;
};

class DownloaderTest : public PlatformTest {
protected:
    LocalServer server;
    TempDir folder;  // only the downloads live here
    // Built from folder, so it must be declared after it: members are initialised in order of
    // declaration.
    std::string destination = folder / "icon.png";

    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(server.ok());
        // Chosen after the base SetUp, so nothing set there can replace the real transport.
        engine::HttpClient::instance().useCurl();
    }

    // Both callbacks capture outcome by reference. The tests declare the Outcome before the
    // downloader, so it is destroyed after it.
    std::unique_ptr<Downloader> makeDownloader(Outcome& outcome) {
        auto downloader = std::make_unique<Downloader>();
        engine::HttpSettings settings;
        settings.connectTimeout = 2s;
        settings.requestTimeout = 5s;
        downloader->setSettings(settings);
        downloader->setOnSuccess([&outcome](const DownloadTask& task) {
            ++outcome.successes;
            outcome.task = task;
            outcome.destinationExistedAtCallback = std::filesystem::exists(task.destination);
        });
        downloader->setOnError([&outcome](const DownloadTask& task, const DownloadError& error) {
            ++outcome.errors;
            outcome.task = task;
            outcome.error = error;
        });
        return downloader;
    }

    // True from the first callback of either kind. It only ends the wait; the tests then check the
    // exact counts.
    static bool finished(const Outcome& outcome) { return outcome.successes + outcome.errors > 0; }
};

TEST_F(DownloaderTest, FileAppearsOnlyWhenTheSuccessIsDelivered) {
    Outcome outcome;
    auto downloader = makeDownloader(outcome);
    ASSERT_TRUE(downloader->start(server.url("/bytes"), destination, "icon-1"));

    // Waits for the result to be posted without running it, which opens the gap that the next
    // check looks into.
    ASSERT_TRUE(waitForPosted(1)) << "the worker finished";
    EXPECT_FALSE(std::filesystem::exists(destination)) << "not before the engine thread takes the result";
    ASSERT_TRUE(pumpUntil([&] { return finished(outcome); }));

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_TRUE(outcome.destinationExistedAtCallback);
    ASSERT_TRUE(outcome.task.has_value());
    EXPECT_EQ(outcome.task->identifier, "icon-1");
    EXPECT_EQ(outcome.task->url, server.url("/bytes"));
    const auto bytes = engine::FileUtils::instance().getDataFromFile(destination);
    // The size and the last byte show that the whole binary body reached the file.
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes[255], 255);
    // Comparing the complete folder listing also catches a leftover under a name the test does not
    // know.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"icon.png"}) << "no temporary file is left";
}

TEST_F(DownloaderTest, SuccessReplacesAnOlderFile) {
    ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile("old", destination));
    Outcome outcome;
    auto downloader = makeDownloader(outcome);
    downloader->start(server.url("/hello"), destination);
    ASSERT_TRUE(pumpUntil([&] { return finished(outcome); }));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(destination), "hello world");
}

TEST_F(DownloaderTest, FailuresLeaveNoFileAndKeepAnOlderOne) {
    // One way to fail. The code is the HTTP status the error should carry, or 0 where no status is
    // reported. The default cap, 8 << 20, is 8388608 bytes.
    struct Case {
        const char* what;
        std::string path;
        long code;
        std::size_t cap = std::size_t{8} << 20;
        std::chrono::milliseconds timeout = 5s;
    };
    ClosedPort closed;
    const std::string closedUrl = "http://127.0.0.1:" + std::to_string(closed.port()) + "/hello";
    // The case over the cap expects 200: the server did answer, and the body then passed 1000
    // bytes, so a 200 in an error does not mean success. The timeout row spells out the default
    // cap only to reach the field after it, since the values fill the struct in order.
    const Case cases[] = {
        {"not found", server.url("/missing"), 404},
        {"closed port", closedUrl, 0},
        {"connection dropped mid-body", server.url("/broken"), 0},
        {"over the size cap", server.url("/big"), 200, 1000},
        {"timeout", server.url("/slow"), 0, std::size_t{8} << 20, 300ms},
    };
    // Two passes over five cases. The first shows that a failure creates nothing, the second that
    // it does not touch a file already there.
    for (const bool olderFile : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (olderFile ? ", with an older file" : ""));
            // Clears what an earlier round wrote. Removing a missing file is no error.
            std::filesystem::remove(destination);
            if (olderFile) {
                ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile("old", destination));
            }
            Outcome outcome;
            auto downloader = makeDownloader(outcome);
            // Starts from the settings made by makeDownloader, so the 2 s connect timeout is kept
            // and only the cap and the request timeout change.
            engine::HttpSettings settings = downloader->settings();
            settings.maxBodySize = c.cap;
            settings.requestTimeout = c.timeout;
            downloader->setSettings(settings);
            // The link itself is acceptable, so start() returns true even though the transfer will
            // fail. The failure comes later, through the callback.
            ASSERT_TRUE(downloader->start(c.path, destination));
            ASSERT_TRUE(pumpUntil([&] { return finished(outcome); }));

            EXPECT_EQ(outcome.successes, 0);
            EXPECT_EQ(outcome.errors, 1);
            EXPECT_EQ(outcome.error.code, c.code);
            EXPECT_FALSE(outcome.error.message.empty());
            if (olderFile) {
                EXPECT_EQ(folder.entries(), std::vector<std::string>{"icon.png"});
                EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(destination), "old");
            } else {
                EXPECT_TRUE(folder.entries().empty()) << "neither the file nor a temporary one";
            }
        }
    }
}

TEST_F(DownloaderTest, RefusedLinksFailThroughTheErrorCallback) {
    Outcome outcome;
    auto downloader = makeDownloader(outcome);
    // A refused link is reported twice: at once as false, and again through the error callback
    // when the queue is drained. Callers therefore need not expect a callback from inside start().
    EXPECT_FALSE(downloader->start("file:///etc/hostname", destination));
    EXPECT_EQ(outcome.errors, 0) << "not inside start()";
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(outcome.errors, 1);
    // Here the link is good but the destination folder is missing. The final check on the folder
    // shows that start() does not create it.
    EXPECT_FALSE(downloader->start(server.url("/hello"), folder / "no-such-folder/icon.png"));
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(outcome.errors, 2);
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(DownloaderTest, DestroyedAfterTheWorkerFinishedNeverCallsBackNorLeavesAFile) {
    Outcome outcome;
    auto downloader = makeDownloader(outcome);
    ASSERT_TRUE(downloader->start(server.url("/hello"), destination));
    ASSERT_TRUE(waitForPosted(1));
    // The result is already queued at this point, so the drain that follows meets it with its
    // downloader gone. It must neither call back nor leave its temporary file.
    downloader.reset();
    engine::MainThreadQueue::instance().drain();

    EXPECT_FALSE(finished(outcome));
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(DownloaderTest, DestroyedMidTransferNeverCallsBack) {
    Outcome outcome;
    auto downloader = makeDownloader(outcome);
    ASSERT_TRUE(downloader->start(server.url("/slow"), destination));
    downloader.reset();
    // Destroying the downloader does not have to end the transfer at once, so the test pumps until
    // the backend has nothing in flight before it drains the queue.
    EXPECT_TRUE(pumpUntil([] { return engine::HttpClient::instance().backend()->inFlight() == 0; }))
        << "the transfer is abandoned, not run to its end";
    engine::MainThreadQueue::instance().drain();

    EXPECT_FALSE(finished(outcome));
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(DownloaderTest, QueueDroppedBeforeDeliveryLeavesNoTemporaryFile) {
    Outcome outcome;
    auto downloader = makeDownloader(outcome);
    ASSERT_TRUE(downloader->start(server.url("/hello"), destination));
    ASSERT_TRUE(waitForPosted(1));
    // Throws the queued result away unrun while the downloader is still alive. The temporary file
    // has to go with the dropped result, as no delivery will ever move or delete it.
    engine::MainThreadQueue::instance().clear();
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(DownloaderTest, OneDownloaderRunsSeveralTasks) {
    Outcome outcome;
    auto downloader = makeDownloader(outcome);
    int successes = 0;
    // Replaces the callback from makeDownloader, so outcome.successes stays 0 here. Errors still
    // go to outcome; a failed task would keep the count below 3 and the wait would run to its
    // limit.
    downloader->setOnSuccess([&](const DownloadTask&) { ++successes; });
    for (const char* name : {"one.png", "two.png", "three.png"}) {
        ASSERT_TRUE(downloader->start(server.url("/hello"), folder / name));
    }
    ASSERT_TRUE(pumpUntil([&] { return successes == 3; }));
    auto entries = folder.entries();
    // Folder listings come in no fixed order. Sorted by name, "three" stands before "two".
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"one.png", "three.png", "two.png"}));
}

// The id of a process that has just ended.
pid_t goneProcess() {
    const pid_t child = ::fork();
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test program.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // Returned only after waitpid has reaped the child. Until then it would be a zombie, and its
    // id would still count as an existing process.
    return child;
}

TEST_F(DownloaderTest, TemporaryFilesOfEndedProcessesAreSweptAndOthersStay) {
    const std::string gone = std::to_string(goneProcess());
    const std::string mine = std::to_string(::getpid());
    // Both have the full form: a name, ".part-", the id of an ended process, "-" and a number.
    // "a.b" shows that the name may itself contain a dot.
    const std::vector<std::string> stale = {"icon.png.part-" + gone + "-1", "a.b.part-" + gone + "-27"};
    // The first two have the full form but belong to live processes. The others are not complete
    // part names: the last two carry the ended id but lack the number, or the dash and the number.
    const std::vector<std::string> kept = {"icon.png.part-" + mine + "-3",
                                           "icon.png.part-1-1",  // init never ends
                                           "icon.png",
                                           "notes.part-",
                                           "x.part-" + gone + "-",
                                           "y.part-" + gone};
    for (const auto& names : {stale, kept}) {
        for (const std::string& name : names) {
            ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile("x", folder / name));
        }
    }
    // Returns how many files were removed: 2 of the 8 written.
    EXPECT_EQ(Downloader::removeStaleParts(folder.path().string()), 2);
    std::vector<std::string> left = folder.entries();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // A folder that does not exist counts as nothing to sweep, not as an error.
    EXPECT_EQ(Downloader::removeStaleParts(folder / "no-such-folder"), 0);
}

TEST_F(DownloaderTest, CannedAnswersServeDownloadsToo) {
    // Takes the place of the curl backend chosen in SetUp, so the links below never reach the
    // network.
    engine::CannedHttp& canned = engine::HttpClient::instance().useCanned();
    canned.answer("https://cdn.example/icon.png", 200, "PNGDATA");
    canned.answer("https://cdn.example/gone.png", 404, "missing");

    Outcome outcome;
    auto downloader = makeDownloader(outcome);
    downloader->start("https://cdn.example/icon.png", destination);
    downloader->start("https://cdn.example/gone.png", folder / "gone.png");
    EXPECT_FALSE(std::filesystem::exists(destination)) << "not before the queue is drained";
    // One drain delivers both results. Canned answers pass through the same queue as real ones, so
    // the file still waits for the engine thread.
    engine::MainThreadQueue::instance().drain();

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.error.code, 404);
    EXPECT_EQ(engine::FileUtils::instance().getStringFromFile(destination), "PNGDATA");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"icon.png"});
}

}  // namespace
}  // namespace platform_test
