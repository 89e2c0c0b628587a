/*
 * Exercises the HTTP client over real connections to a server on this machine, and at the end with
 * canned answers. Requests run on a worker while their answers wait in the main-thread queue, so
 * no callback runs until a test pumps or drains that queue. fetch() pumps until its one answer is
 * in; the other tests call get() themselves and choose the moment to pump or drain. Code 0 stands
 * for no response at all, whereas a 404 is a response that did not succeed.
 */
#include <thread>

#include "LocalServer.h"
#include "PlatformTest.h"
#include "engine/platform/CannedHttp.h"
#include "support/Pump.h"

namespace platform_test {
namespace {

using engine::HttpClient;
using engine::HttpResponse;
using namespace std::chrono_literals;
using testing_support::pumpUntil;

// One GET, waited for on the engine thread.
struct Answer {
    // Stays false when the wait gives up, which tells a missing answer from a default-constructed
    // response.
    bool arrived = false;
    HttpResponse response;
    // The thread the callback ran on, not the one that did the transfer.
    std::thread::id thread;
};

class HttpClientTest : public PlatformTest {
protected:
    HttpClient& http = HttpClient::instance();
    // As a member it is running before SetUp() and stays up until after TearDown(), which has by
    // then switched the client away from curl.
    LocalServer server;

    void SetUp() override {
        // Has to come first: the base SetUp() selects the canned back-end and would undo
        // useCurl().
        PlatformTest::SetUp();
        ASSERT_TRUE(server.ok());
        http.useCurl();
        http.setConnectTimeout(2s);
        http.setRequestTimeout(5s);
    }

    // The callback writes into the local answer by reference, so the queue is pumped here, on the
    // calling thread, before the function returns.
    Answer fetch(const std::string& url) {
        Answer answer;
        http.get(url, [&answer](const HttpResponse& r) {
            answer.arrived = true;
            answer.response = r;
            answer.thread = std::this_thread::get_id();
        });
        EXPECT_TRUE(pumpUntil([&] { return answer.arrived; })) << url;
        return answer;
    }
};

TEST_F(HttpClientTest, AnswersArriveOnTheEngineThread) {
    struct Case {
        const char* what;
        std::string url;
        bool succeeded;
        long code;
        std::string body;
    };
    ClosedPort closed;
    // A 404 keeps its code and body with succeeded false. The refused file redirect and the
    // dropped body both report code 0, although the server had begun to answer in each case.
    const Case cases[] = {
        {"ok", server.url("/hello"), true, 200, "hello world"},
        {"not found keeps its body", server.url("/missing"), false, 404, "nope"},
        {"redirect followed", server.url("/redirect"), true, 200, "hello world"},
        {"redirect to a file link not followed", server.url("/to-file"), false, 0, ""},
        {"closed port", "http://127.0.0.1:" + std::to_string(closed.port()) + "/hello", false, 0, ""},
        {"connection dropped mid-body", server.url("/broken"), false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = fetch(c.url);
        ASSERT_TRUE(answer.arrived);
        EXPECT_EQ(answer.thread, std::this_thread::get_id());
        EXPECT_EQ(answer.response.succeeded, c.succeeded);
        EXPECT_EQ(answer.response.code, c.code);
        EXPECT_EQ(answer.response.hasResponse(), c.code != 0);
        EXPECT_EQ(answer.response.bodyText(), c.body);
        // Error text goes with code 0 alone: the 404 case has succeeded false and still an empty
        // error.
        EXPECT_EQ(answer.response.error.empty(), c.code != 0);
        EXPECT_EQ(answer.response.url, c.url);
    }
}

TEST_F(HttpClientTest, BinaryBodyArrivesWhole) {
    const Answer answer = fetch(server.url("/bytes"));
    // Fatal on a wrong size, so the indexing below stays within the body. The first byte is zero,
    // so a body handled as a C string would arrive empty.
    ASSERT_EQ(answer.response.body.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(answer.response.body[static_cast<std::size_t>(i)], i);
    }
}

TEST_F(HttpClientTest, TimeoutIsNoResponse) {
    // Replaces the 5 s from SetUp(). /slow waits up to 5 s itself, so 300 ms runs out long before
    // it answers.
    http.setRequestTimeout(300ms);
    const Answer answer = fetch(server.url("/slow"));
    EXPECT_FALSE(answer.response.succeeded);
    EXPECT_EQ(answer.response.code, 0);
    EXPECT_TRUE(answer.response.body.empty());
    EXPECT_FALSE(answer.response.error.empty());
}

// /big sends 4096 bytes. A cap of 1024 keeps the status but drops the whole body and names the cap
// in the error; a cap of 4096 lets the same body through, so the limit is inclusive.
TEST_F(HttpClientTest, BodyOverTheCapIsAnErrorNotATruncatedSuccess) {
    http.setMaxBodySize(1024);
    const Answer over = fetch(server.url("/big"));
    EXPECT_FALSE(over.response.succeeded);
    EXPECT_EQ(over.response.code, 200) << "the server did answer";
    EXPECT_TRUE(over.response.body.empty());
    EXPECT_NE(over.response.error.find("1024"), std::string::npos) << over.response.error;

    http.setMaxBodySize(4096);
    EXPECT_TRUE(fetch(server.url("/big")).response.succeeded) << "exactly the cap is allowed";
}

TEST_F(HttpClientTest, RedirectsStopAtTheLimit) {
    // /loop redirects to itself without end, so the limit is always reached. The result is code 0,
    // not the 302 of the last hop.
    http.setMaxRedirects(3);
    const Answer answer = fetch(server.url("/loop"));
    EXPECT_FALSE(answer.response.succeeded);
    EXPECT_EQ(answer.response.code, 0);
}

TEST_F(HttpClientTest, OnlyWebLinksAreFetchedAndTheRefusalStillComesThroughTheQueue) {
    // The last three are an unsupported scheme, a link with no scheme and a scheme with no host.
    for (const std::string url : {"", "file:///etc/hostname", "ftp://127.0.0.1/x", "127.0.0.1/hello", "http://"}) {
        SCOPED_TRACE(url);
        bool arrived = false;
        HttpResponse response;
        http.get(url, [&](const HttpResponse& r) {
            arrived = true;
            response = r;
        });
        EXPECT_FALSE(arrived) << "never inside get()";
        // One drain without waiting: the refusal must already be queued when get() returns.
        engine::MainThreadQueue::instance().drain();
        ASSERT_TRUE(arrived) << "answered on the first drain";
        EXPECT_FALSE(response.succeeded);
        EXPECT_EQ(response.code, 0);
    }
}

TEST_F(HttpClientTest, ManyRequestsRunSideBySide) {
    int answered = 0;
    for (int i = 0; i < 8; ++i) {
        // A failure adds 100, so the sum is 8 only if all eight succeed. Seven successes and one
        // failure give 107, which ends the wait and then fails the equality check.
        http.get(server.url("/hello"), [&](const HttpResponse& r) { answered += r.succeeded ? 1 : 100; });
    }
    bool slowArrived = false;
    // Normally still running when the test body ends and slowArrived is gone, so the back-end
    // switch in TearDown() has to drop this answer.
    http.get(server.url("/slow"), [&](const HttpResponse&) { slowArrived = true; });
    EXPECT_TRUE(pumpUntil([&] { return answered >= 8; }));
    EXPECT_EQ(answered, 8);
    EXPECT_FALSE(slowArrived) << "a slow request does not hold the others";
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    bool called = false;
    const auto id = http.get(server.url("/hello"), [&](const HttpResponse&) { called = true; });
    bool other = false;
    // A second request shows that the worker kept going; without it, silence from the first would
    // prove little.
    http.get(server.url("/hello"), [&](const HttpResponse&) { other = true; });
    http.cancel(id);
    // With nothing in flight no further answer can be produced, and the drain below runs whatever
    // is still queued. Checking called any earlier could miss a late callback.
    EXPECT_TRUE(pumpUntil([&] { return other && http.backend()->inFlight() == 0; }));
    engine::MainThreadQueue::instance().drain();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ShutdownStopsWorkRunningAndAnswersNothingMore) {
    bool called = false;
    http.get(server.url("/slow"), [&](const HttpResponse&) { called = true; });
    http.shutdown();  // returns once the worker is joined
    EXPECT_EQ(http.backend()->inFlight(), 0u);
    engine::MainThreadQueue::instance().drain();
    EXPECT_FALSE(called);

    // After shutdown a new request is still answered through the queue, with code 0, so callers
    // are not left waiting.
    bool later = false;
    HttpResponse response;
    http.get(server.url("/hello"), [&](const HttpResponse& r) {
        later = true;
        response = r;
    });
    engine::MainThreadQueue::instance().drain();
    ASSERT_TRUE(later);
    EXPECT_EQ(response.code, 0);
}

TEST_F(HttpClientTest, CannedAnswersComeThroughTheQueue) {
    engine::CannedHttp& canned = http.useCanned();
    canned.answer("https://probe.example/", 200, "up");
    // No body is given here; the 503 alone makes the answer unsuccessful.
    canned.answer("https://down.example/", 503);

    std::vector<HttpResponse> answers;
    const auto keep = [&](const HttpResponse& r) { answers.push_back(r); };
    http.get("https://probe.example/", keep);
    http.get("https://down.example/", keep);
    http.get("https://unknown.example/", keep);
    EXPECT_TRUE(answers.empty()) << "not before the queue is drained";
    engine::MainThreadQueue::instance().drain();

    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].succeeded);
    EXPECT_EQ(answers[0].bodyText(), "up");
    EXPECT_FALSE(answers[1].succeeded);
    EXPECT_EQ(answers[1].code, 503);
    EXPECT_FALSE(answers[2].hasResponse());
    // The unknown address is recorded too, although it had no canned answer.
    EXPECT_EQ(canned.requests(), (std::vector<std::string>{"https://probe.example/", "https://down.example/",
                                                           "https://unknown.example/"}));
}

TEST_F(HttpClientTest, SwitchingBackEndDropsAnswersStillQueued) {
    engine::CannedHttp& canned = http.useCanned();
    canned.answer("https://probe.example/", 200, "up");
    bool called = false;
    http.get("https://probe.example/", [&](const HttpResponse&) { called = true; });
    // Selecting the same kind of back-end again counts as a switch, so the queued answer must not
    // be delivered by the drain.
    http.useCanned();
    engine::MainThreadQueue::instance().drain();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform_test
