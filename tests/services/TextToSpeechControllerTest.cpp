/*
 * Checks which host calls a speech request produces, as GameWorld records them: ordered pairs of
 * method name and argument. The tests make static calls on the controller and, except for one that
 * reads only the spoken texts, compare the whole list, so an extra or reordered call fails them.
 * Two tests first take one method out of the bridge to show that stop and play do not depend on
 * each other.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/platform/HostBridge.h"
#include "services/TextToSpeechController.h"
#include "support/GameWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using testing_support::GameWorld;

class TextToSpeechTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so every test starts with its own world.
    GameWorld world;
};

TEST_F(TextToSpeechTest, EachRequestStopsThePreviousSpeechFirst) {
    TextToSpeechController::text_To_Speech("Pick up the bowl", strVocalLang);
    TextToSpeechController::text_To_Speech(std::string("Pour the milk"), strVocalLang);
    EXPECT_THAT(world.hostCalls(),
                ElementsAre(Pair("StopTextToSpeech", ""), Pair("PlayTextToSpeech", "Pick up the bowl"),
                            Pair("StopTextToSpeech", ""), Pair("PlayTextToSpeech", "Pour the milk")));
}

TEST_F(TextToSpeechTest, SpeechGoesToTheFixedClassWhateverThePackage) {
    AndroidJniPackage = "/AppActivity";
    TextToSpeechController::text_To_Speech("Tap the lamp", strVocalLang);
    EXPECT_THAT(world.spoken(), ElementsAre("Tap the lamp"));
}

TEST_F(TextToSpeechTest, LanguageIsNotSentOn) {
    TextToSpeechController::text_To_Speech("Stir", "en-us");
    // A copy, so it outlives the clearing below. Without that clearing the second list would hold
    // four calls against two here.
    const auto english = world.hostCalls();
    world.clearHostCalls();
    TextToSpeechController::text_To_Speech("Stir", "fr-fr");
    EXPECT_EQ(world.hostCalls(), english);
}

TEST_F(TextToSpeechTest, EmptyAndNullTextsAreSpokenAsEmpty) {
    TextToSpeechController::text_To_Speech("", strVocalLang);
    // The cast passes a typed null C string. The host is still expected to receive a play with an
    // empty text.
    TextToSpeechController::text_To_Speech(static_cast<const char*>(nullptr), strVocalLang);
    EXPECT_THAT(world.hostCalls(), ElementsAre(Pair("StopTextToSpeech", ""), Pair("PlayTextToSpeech", ""),
                                               Pair("StopTextToSpeech", ""), Pair("PlayTextToSpeech", "")));
}

TEST_F(TextToSpeechTest, StopAloneSendsOnlyTheStop) {
    TextToSpeechController::stopSpeech();
    EXPECT_THAT(world.hostCalls(), ElementsAre(Pair("StopTextToSpeech", "")));
}

TEST_F(TextToSpeechTest, AMissingStopDoesNotBlockThePlay) {
    // The method is named by class, name and JNI signature together; "()V" takes nothing and
    // returns nothing.
    engine::HostBridge::instance().unregisterMethod(GameWorld::kSpeechClass, "StopTextToSpeech", "()V");
    TextToSpeechController::text_To_Speech("Wash the feet", strVocalLang);
    EXPECT_THAT(world.hostCalls(), ElementsAre(Pair("PlayTextToSpeech", "Wash the feet")));
}

TEST_F(TextToSpeechTest, AMissingPlayStillStops) {
    engine::HostBridge::instance().unregisterMethod(GameWorld::kSpeechClass, "PlayTextToSpeech",
                                                    "(Ljava/lang/String;)V");
    TextToSpeechController::text_To_Speech("Wash the feet", strVocalLang);
    EXPECT_THAT(world.hostCalls(), ElementsAre(Pair("StopTextToSpeech", "")));
}

}  // namespace
