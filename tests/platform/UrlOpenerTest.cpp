/*
 * Checks which links the opener passes on, using a recorder in place of the real browser. A
 * refused link returns false, logs one warning and never reaches the recorder or its listener.
 */
#include "PlatformTest.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/WebUrl.h"

namespace platform_test {
namespace {

using engine::UrlOpener;

class UrlOpenerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Fetched after the base SetUp(), which selects a recording opener itself, so the pointer
        // refers to the one in use.
        recorder = &UrlOpener::instance().useRecording();
    }
    engine::RecordingUrlOpener* recorder = nullptr;
};

TEST_F(UrlOpenerTest, RefusesEverythingButWebLinksWithAHost) {
    // Besides other schemes, this covers links whose host is empty although a port or user is
    // given, and links with a space or line break, even a leading one.
    const char* refused[] = {
        "",
        "file:///sdcard/DovetideGame.png",
        "javascript:alert(1)",
        "JavaScript://example.com/%0Aalert(1)",
        "intent://scan/#Intent;scheme=zxing;package=com.example;end",
        "market://details?id=com.example",
        "mailto:someone@example.com",
        "ftp://example.com/file",
        "www.example.com/store",
        "http://",
        "https:///store/apps",
        "http://:8080/",
        "https://user@/path",
        "http://exa mple.com/",
        "https://example.com/\nsecond line",
        " https://example.com/",
        "http:example.com",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        LogCapture capture;
        EXPECT_FALSE(UrlOpener::instance().open(url));
        EXPECT_EQ(capture.warnings().size(), 1u);
    }
    // Checked once after the loop, so a single link that slipped through would show.
    EXPECT_TRUE(recorder->opened().empty());
}

TEST_F(UrlOpenerTest, PassesWebLinksOnInOrder) {
    const std::vector<std::string> accepted = {
        "https://store.example/store/apps/developer?id=MoreAppsTarnley",
        "http://example.com",
        "HTTPS://Example.COM/Path",
        "hTtP://127.0.0.1:8080/x?y=1#z",
        "https://user:pw@example.com/",
        "http://[::1]:80/",
    };
    for (const auto& url : accepted) {
        EXPECT_TRUE(UrlOpener::instance().open(url)) << url;
    }
    EXPECT_EQ(recorder->opened(), accepted);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(UrlOpenerTest, ListenerHearsEachOpenedLink) {
    std::vector<std::string> heard;
    recorder->setListener([&](const std::string& url) { heard.push_back(url); });
    // Refused, so the listener must hear just the second link.
    UrlOpener::instance().open("javascript:void(0)");
    UrlOpener::instance().open("https://example.com/a");
    EXPECT_EQ(heard, std::vector<std::string>{"https://example.com/a"});
}

TEST(WebUrlTest, SchemeIsCaseInsensitiveButMustBeWhole) {
    EXPECT_TRUE(engine::isWebUrl("HtTpS://a"));
    EXPECT_FALSE(engine::isWebUrl("https//a"));
    // Begins with https, so a plain prefix test on the name would accept it.
    EXPECT_FALSE(engine::isWebUrl("httpss://a"));
    // Empty brackets do not count as a host.
    EXPECT_FALSE(engine::isWebUrl("http://[]/"));
}

}  // namespace
}  // namespace platform_test
