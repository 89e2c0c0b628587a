// The session's recorders are counted and emptied, all of them.

#include <gtest/gtest.h>

#include <string>

#include "activity/HostActivity.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/CannedHttp.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "monkey/Recorders.h"
#include "support/GameWorld.h"

namespace {

constexpr const char* kVoice = "com/tovanry/Dovetide/AppActivity";

// Leaves `sounds` effects but a single spoken text, link and request, so a test can push the
// sounds past a limit while the links and requests stay below it.
void recordOneOfEach(testing_support::GameWorld& world, int sounds) {
    for (int i = 0; i < sounds; ++i) {
        engine::AudioEngine::instance().playEffect("tap.mp3");
    }
    engine::HostBridge::instance().callStaticVoid(kVoice, "PlayTextToSpeech", "(Ljava/lang/String;)V", "Well done");
    engine::UrlOpener::instance().open("https://example.com/app");
    // The callback is empty because only the record of the request matters here.
    engine::HttpClient::instance().get("https://example.com/probe", [](const engine::HttpResponse&) {});
    world.step();
}

TEST(MonkeyRecorders, ADrainCountsAndForgetsEveryRecord) {
    testing_support::GameWorld world;
    host::SessionRecorders recorders(world.audio(), world.host(), world.urls(), world.http());
    recordOneOfEach(world, 3);
    ASSERT_FALSE(world.host().spokenTexts().empty());
    ASSERT_FALSE(world.http().requests().empty());

    // Draining moves the records into the running counts and empties the recorders; the counts
    // stay and add up over later drains.
    recorders.drain();
    EXPECT_EQ(recorders.counts().sounds, 3);
    EXPECT_GE(recorders.counts().hostCalls, 1);
    EXPECT_EQ(recorders.counts().links, 1);
    EXPECT_EQ(recorders.counts().requests, 1);
    EXPECT_TRUE(world.audio().calls().empty());
    EXPECT_TRUE(world.host().calls().empty());
    EXPECT_TRUE(world.host().spokenTexts().empty());
    EXPECT_TRUE(world.urls().opened().empty());
    EXPECT_TRUE(world.http().requests().empty());

    recordOneOfEach(world, 2);
    // The limit is not held against the sum: two sounds, a link and a request already make four,
    // yet nothing is drained.
    recorders.drainIfOver(2);
    EXPECT_EQ(recorders.counts().sounds, 3);  // two sounds are not over two
    // Now three sounds are waiting, which is over two, so the total becomes 3 + 3 = 6. The drain
    // takes the other recorders along: the two waiting requests bring theirs to 1 + 2 = 3.
    recordOneOfEach(world, 1);
    recorders.drainIfOver(2);
    EXPECT_EQ(recorders.counts().sounds, 6);
    EXPECT_EQ(recorders.counts().requests, 3);
    EXPECT_TRUE(world.host().spokenTexts().empty());
}

}  // namespace
