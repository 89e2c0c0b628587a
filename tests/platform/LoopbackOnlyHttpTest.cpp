/*
 * Checks which addresses count as this machine, and that the filter passes on requests to those
 * and fails the others itself.
 */
#include <gtest/gtest.h>

#include "engine/platform/LoopbackOnlyHttp.h"

using engine::LoopbackOnlyHttp;

TEST(LoopbackOnlyHttp, OnlyThisMachineIsReached) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/probe", true},
        {"https://127.1.2.3/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST:1/x", true},
        {"http://[::1]:99/x", true},
        {"http://example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://user@127.0.0.1/", false},
        {"http://localhost.evil/", false},
        {"http://10.0.0.1/", false},
        {"127.0.0.1/no-scheme", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoopbackOnlyHttp::isLoopbackUrl(c.url), c.allowed) << c.url;
    }
}

TEST(LoopbackOnlyHttp, ARefusedRequestFailsAtOnceWithoutTheInnerBackend) {
    struct Counting final : engine::HttpBackend {
        int fetches = 0;
        void fetch(const std::string&, const engine::HttpSettings&, Sink, Done done, engine::CancelFlag) override {
            // Counts the call and completes before returning, so the test needs no waiting.
            ++fetches;
            done({200, true, {}});
        }
    };
    auto inner = std::make_shared<Counting>();
    LoopbackOnlyHttp filter(inner);
    engine::HttpTransfer seen;
    filter.fetch("http://example.com/", {}, {}, [&](engine::HttpTransfer t) { seen = t; }, {});
    // The refusal has already reached seen, while the inner back-end was not called.
    EXPECT_EQ(inner->fetches, 0);
    EXPECT_FALSE(seen.completed);
    EXPECT_EQ(seen.code, 0);
    filter.fetch("http://127.0.0.1/", {}, {}, [&](engine::HttpTransfer t) { seen = t; }, {});
    EXPECT_EQ(inner->fetches, 1);
}
