/*
 * Runs short tour scripts against a live scene and checks, frame by frame, what reaches it and
 * what the runner writes and reports. The fixture puts a ProbeLayer in the running scene; it notes
 * touches and the back key with the Director's frame count, and tests compare those with a count
 * taken before the run. A fresh ScriptRunner is made for each script, while the scene, the
 * activity's call record and the clock carry on within a test. Results come back as an exit code
 * and a message, and files land in the output folder.
 */
#include "runner/ScriptRunner.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "activity/HostActivity.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"
#include "runner/EventLog.h"
#include "runner/ScriptParser.h"
#include "support/LogCapture.h"
#include "support/World.h"

namespace {

using engine::Director;

constexpr const char* kActivity = "com/tovanry/Dovetide/AppActivity";

struct Seen {
    std::string what;  // "began 0 (10,20)", "moved ...", "back"
    // An absolute frame count, so it means something only relative to a count read before the run.
    std::uint64_t frame;
};

// The layer a test scene is made of: writes down what reaches it, with the frame.
class ProbeLayer : public engine::Layer {
public:
    // The new layer is autoreleased, so it has to be added to a parent to stay alive; SetUp adds
    // it to the scene straight away.
    static ProbeLayer* create() { return engine::makeAutoreleased<ProbeLayer>(); }
    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        auto* touches = engine::EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. The phase pointer is copied into the callback and
        // outlives this function, because it points at a string literal.
        auto note = [this](const char* phase) {
            return [this, phase](const std::vector<engine::Touch*>& ts, engine::Event*) {
                // An event can carry several touches, and each gets its own entry. Two fingers
                // moving together therefore give two entries with the same frame.
                for (engine::Touch* t : ts) {
                    std::ostringstream s;
                    // Streaming a whole-number float prints no decimals, which is why the tests
                    // can expect "(100,200)".
                    s << phase << ' ' << t->getId() << " (" << t->getLocation().x << ',' << t->getLocation().y << ')';
                    seen.push_back({s.str(), Director::getInstance().getFrameCount()});
                }
            };
        };
        touches->onTouchesBegan = note("began");
        touches->onTouchesMoved = note("moved");
        touches->onTouchesEnded = note("ended");
        // Scene-graph priority ties the listener to this layer's place in the scene.
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::Back) {
                seen.push_back({"back", Director::getInstance().getFrameCount()});
                // The flag is read when the key arrives, so a test can set it after SetUp has
                // already built the layer.
                if (endOnBack) {
                    Director::getInstance().end();
                }
            }
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

    std::vector<Seen> seen;
    bool endOnBack = false;
};

// Adds nothing to Layer but a class name of its own, which is what expect-scene compares.
class OtherLayer : public engine::Layer {
public:
    static OtherLayer* create() { return engine::makeAutoreleased<OtherLayer>(); }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    // The activity is installed before the scene starts, so bridge calls have a receiver from the
    // first frame. The output path is only named here, not created.
    void SetUp() override {
        activity.install({});
        auto* scene = engine::Scene::create();
        probe = ProbeLayer::create();
        probe->setName("probe");
        scene->addChild(probe);
        Director::getInstance().runWithScene(scene);
        out = world.writablePath() + "out";
    }

    // Parses and runs a text under the name "t.tour", which is why the messages below start with
    // it. A parse error is reported as a test failure, but what was parsed is still run.
    host::RunResult run(const std::string& text) {
        host::ParseResult parsed = host::parseScript(text, "t.tour");
        EXPECT_FALSE(parsed.error) << *parsed.error;
        // The runner gets pointers to the fixture's own objects, so it sees what was called,
        // played or opened before it was made.
        host::ScriptRunner runner({out, &activity, &world.audio(), &world.urls()});
        return runner.run(parsed.script);
    }

    // Reads the log back one entry per line. A log that could not be opened gives an empty list,
    // not an error.
    std::vector<std::string> eventLines() const {
        std::ifstream in(out + "/events.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::uint64_t frame() const { return Director::getInstance().getFrameCount(); }

    // Declared first and so destroyed last: the activity is taken down before the World is.
    testing_support::World world;
    host::HostActivity activity;
    // Not owned here; the running scene keeps the layer alive, so the pointer must not be used
    // once that scene has been replaced.
    ProbeLayer* probe = nullptr;
    std::string out;
};

TEST_F(ScriptRunnerTest, TapIsDownThenUpOnTheNextFrame) {
    const auto start = frame();
    const host::RunResult r = run("tap 100 200\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].what, "began 0 (100,200)");
    EXPECT_EQ(probe->seen[0].frame, start + 1);
    EXPECT_EQ(probe->seen[1].what, "ended 0 (100,200)");
    EXPECT_EQ(probe->seen[1].frame, start + 2);
    // The lift is the last thing to happen: the tap costs two frames in all, with none added to
    // settle.
    EXPECT_EQ(frame(), start + 2);
}

TEST_F(ScriptRunnerTest, WaitRunsWholeFrames) {
    struct Case {
        const char* line;
        std::uint64_t frames;
    };
    // Seconds times 60 give the frames: 0.5 gives 30. A part of a frame costs a whole one here:
    // 0.01 is 0.6 of a frame and takes 1, and 1.01 is 60.6 and takes 61. Zero takes none.
    for (const Case c :
         {Case{"wait 1", 60}, Case{"wait 0.5", 30}, Case{"wait 0.01", 1}, Case{"wait 0", 0}, Case{"wait 1.01", 61}}) {
        SCOPED_TRACE(c.line);
        // Read again for each row, since the frame count keeps growing across the runs.
        const auto start = frame();
        EXPECT_EQ(run(c.line).exitCode, 0);
        EXPECT_EQ(frame() - start, c.frames);
    }
}

TEST_F(ScriptRunnerTest, SingleEventsShareTheFrameOfTheNextTimeStep) {
    const auto start = frame();
    // down, move and up queue their event without moving time on. The wait delivers both downs in
    // its frame. The three events after it have no time step behind them, so the runner must add a
    // frame at the end or they would be lost.
    const host::RunResult r =
        run("down 10 20\n"
            "down 30 40 1\n"
            "wait 0.01\n"
            "move 15 25\n"
            "up 15 25\n"
            "up 30 40 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    const std::vector<std::string> expected = {"began 0 (10,20)", "began 1 (30,40)", "moved 0 (15,25)",
                                               "ended 0 (15,25)", "ended 1 (30,40)"};
    ASSERT_EQ(probe->seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(probe->seen[i].what, expected[i]);
        // The wait takes one frame; what the last lines queued goes in one more.
        EXPECT_EQ(probe->seen[i].frame, start + (i < 2 ? 1 : 2)) << i;
    }
}

TEST_F(ScriptRunnerTest, DragMovesEveryFrameThenLifts) {
    const auto start = frame();
    EXPECT_EQ(run("drag 0 0 300 600 0.5").exitCode, 0);
    // Half a second is 30 frames, so each move covers a thirtieth of the way: 300 / 30 = 10 across
    // and 600 / 30 = 20 up. Entry 1 is thus (10,20) and entry 30 the end point. The down and the
    // lift take a frame each, giving 32.
    ASSERT_EQ(probe->seen.size(), 32u);  // down, 30 moves, up
    EXPECT_EQ(probe->seen.front().what, "began 0 (0,0)");
    EXPECT_EQ(probe->seen[1].what, "moved 0 (10,20)");
    EXPECT_EQ(probe->seen[30].what, "moved 0 (300,600)");
    EXPECT_EQ(probe->seen.back().what, "ended 0 (300,600)");
    EXPECT_EQ(probe->seen.back().frame, start + 32);
}

TEST_F(ScriptRunnerTest, PinchMovesBothFingersInOneEventEachFrame) {
    const auto start = frame();
    // The probe lists touches one by one, so it cannot tell one event with two touches from two
    // events with one. This count of touches per event can.
    std::vector<std::size_t> touchesPerMove;
    auto* counter = engine::EventListenerTouchAllAtOnce::create();
    counter->onTouchesMoved = [&](const std::vector<engine::Touch*>& ts, engine::Event*) {
        touchesPerMove.push_back(ts.size());
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(counter, 1);
    EXPECT_EQ(run("pinch 683 384 100 280 0.5").exitCode, 0);
    // Both down in the first frame, a move of both on each of 30 frames,
    // finger 1 lifts, and finger 0 a frame later.
    ASSERT_EQ(probe->seen.size(), 2u + 60u + 2u);
    // Each finger stands half the distance from the centre: 683 - 50 = 633 and 683 + 50 = 733,
    // both at height 384.
    EXPECT_EQ(probe->seen[0].what, "began 0 (633,384)");
    EXPECT_EQ(probe->seen[1].what, "began 1 (733,384)");
    EXPECT_EQ(probe->seen[0].frame, start + 1);
    EXPECT_EQ(probe->seen[1].frame, start + 1);
    // The distance grows by (280 - 100) / 30 = 6 a frame, which is 3 for each finger, so 633
    // becomes 630 and 733 becomes 736.
    EXPECT_EQ(probe->seen[2].what, "moved 0 (630,384)");
    EXPECT_EQ(probe->seen[3].what, "moved 1 (736,384)");
    EXPECT_EQ(probe->seen[2].frame, probe->seen[3].frame);
    // Entries 60 and 61 are the last of the 30 pairs, at the full 280: 683 - 140 = 543 and 683 +
    // 140 = 823.
    EXPECT_EQ(probe->seen[60].what, "moved 0 (543,384)");
    EXPECT_EQ(probe->seen[61].what, "moved 1 (823,384)");
    EXPECT_EQ(probe->seen[61].frame, start + 31);
    // The lifts are in separate frames, so for one frame finger 0 is still down alone, at the
    // place where its last move left it.
    EXPECT_EQ(probe->seen[62].what, "ended 1 (823,384)");
    EXPECT_EQ(probe->seen[62].frame, start + 32);
    EXPECT_EQ(probe->seen[63].what, "ended 0 (543,384)");
    EXPECT_EQ(probe->seen[63].frame, start + 33);
    EXPECT_EQ(touchesPerMove, std::vector<std::size_t>(30, 2u));
}

TEST_F(ScriptRunnerTest, AWarningNoLineDeclaredFailsTheRun) {
    testing_support::LogCapture log;  // the warnings below are this test's own
    struct Case {
        const char* script;
        const char* warning;  // logged 0.1 s into the run; missing art when empty
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.05\nwait 0.1\nwait 0.1\n", "the oven broke", 1,
         "t.tour:2: unexpected warning [game] the oven broke (an expect-warning line declares one that belongs)"},
        {"expect-warning oven broke\nwait 0.2\n", "the oven broke", 0, "t.tour: 2 lines passed"},
        {"wait 0.2\n", "", 0, "t.tour: 1 lines passed"},
        {"wait 0.2\nexpect-warning oven broke\nwait 0.1\n", "", 1,
         "t.tour:2: expected a warning saying \"oven broke\", none came"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // An own copy, because the timer's callback runs later and takes the text by value.
        const std::string warning = c.warning;
        probe->scheduleOnce(
            [warning](float) {
                if (warning.empty()) {
                    engine::log::missingAsset("sprite", "oven.png", "cannot load picture 'oven.png'");
                } else {
                    engine::log::warning("game", warning);
                }
            },
            0.1f, "warn");
        const host::RunResult r = run(c.script);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.message, c.message);
        // Clears the key, so that no timer from this row can fire during the next one.
        probe->unschedule("warn");
    }
}

TEST_F(ScriptRunnerTest, BackIsDeliveredInItsOwnFrame) {
    const auto start = frame();
    EXPECT_EQ(run("back").exitCode, 0);
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0].what, "back");
    // The key is not left queued for some later time step: the back line spends one frame of its
    // own.
    EXPECT_EQ(probe->seen[0].frame, start + 1);
}

TEST_F(ScriptRunnerTest, DumpWritesTheTree) {
    EXPECT_EQ(run("wait 0.1\ndump tree").exitCode, 0);
    std::ifstream in(out + "/tree.txt");
    std::stringstream text;
    text << in.rdbuf();
    // No frame passes after the dump line, so dumping the running scene again here must give the
    // same text.
    std::string tree = engine::dumpTree(Director::getInstance().getRunningScene());
    // The written file ends with a line end whether or not the dump does, so the expected text is
    // brought into line first.
    if (tree.back() != '\n') {
        tree += '\n';
    }
    EXPECT_EQ(text.str(), tree);
    EXPECT_NE(text.str().find("ProbeLayer"), std::string::npos);
    EXPECT_NE(text.str().find("probe"), std::string::npos);
}

TEST_F(ScriptRunnerTest, ShotWritesAPictureOfTheFrameWithoutAdvancingTime) {
    const auto start = frame();
    const host::RunResult r = run("shot first");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    // Drawing must not count as a frame, or adding a shot to a tour would shift the timing of the
    // lines after it.
    EXPECT_EQ(frame(), start);
    const auto picture = engine::Image::load(out + "/first.png");
    ASSERT_TRUE(picture);
    // The picture has the full size of the view, whatever the scene contains.
    EXPECT_EQ(picture->width(), 1366);
    EXPECT_EQ(picture->height(), 768);
}

TEST_F(ScriptRunnerTest, ExpectScenePassesAndFailsWithFileAndLine) {
    // The probe's own class name is matched, not that of the plain engine Scene which holds it.
    EXPECT_EQ(run("expect-scene ProbeLayer").exitCode, 0);

    const auto start = frame();
    const host::RunResult r = run("# check\nexpect-scene ProbeLayer\nexpect-scene MainScreen\nwait 1\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message, "t.tour:3: expected scene MainScreen, found ProbeLayer");
    EXPECT_EQ(frame(), start) << "the lines after a failure must not run";
}

TEST_F(ScriptRunnerTest, ExpectSceneDuringAFadeLooksAtTheIncomingScene) {
    auto* next = engine::Scene::create();
    next->addChild(OtherLayer::create());
    // At 0.1 s the one-second fade is still under way and the transition is itself a scene on
    // stage, so the runner has to look through it. After the longer wait the new scene stands
    // alone and must give the same answer.
    Director::getInstance().replaceScene(engine::TransitionFade::create(1.0f, next));
    const host::RunResult r = run("wait 0.1\nexpect-scene OtherLayer\nwait 2\nexpect-scene OtherLayer\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(ScriptRunnerTest, ExpectHostMatchesCallsInOrderSinceTheLastOne) {
    auto& bridge = engine::HostBridge::instance();
    // These calls are made before there is a runner. They can still be matched, because a runner
    // starts at the beginning of the activity's record.
    bridge.callStaticVoid(kActivity, "storeScreenName", "(Ljava/lang/String;)V", "MainScreen");
    bridge.callStaticVoid(kActivity, "StopTextToSpeech", "()V");
    bridge.callStaticVoid(kActivity, "PlayTextToSpeech", "(Ljava/lang/String;)V", "Dovetide");
    // A match may skip calls in between: after storeScreenName the search goes on and passes
    // StopTextToSpeech to reach PlayTextToSpeech.
    EXPECT_EQ(run("expect-host storeScreenName MainScreen\n"
                  "expect-host PlayTextToSpeech Dovetide\n")
                  .exitCode,
              0);

    const host::RunResult again =
        run("expect-host StopTextToSpeech\n"
            "expect-host storeScreenName\n");
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.message,
              "t.tour:2: expected host call storeScreenName since line 1, found PlayTextToSpeech(\"Dovetide\")");

    // Right method, wrong argument. The argument is the whole rest of the line, blanks included.
    // With no earlier match the message says "since the start" and lists the complete record.
    const host::RunResult wrongArg = run("expect-host PlayTextToSpeech Hello there");
    EXPECT_EQ(wrongArg.exitCode, 1);
    EXPECT_EQ(wrongArg.message,
              "t.tour:1: expected host call PlayTextToSpeech(\"Hello there\") since the start, found "
              "storeScreenName(\"MainScreen\"), StopTextToSpeech, PlayTextToSpeech(\"Dovetide\")");
}

TEST_F(ScriptRunnerTest, PrefWritesAsTheHostWould) {
    // The bool is given as 1 rather than true, and the colour's "#" must not be taken for a
    // comment. Reading "tiny" back with a default of 1 tells a stored zero from a key that was
    // never written.
    EXPECT_EQ(run("pref scaleRate float 0.85\n"
                  "pref banner_pos_top bool 1\n"
                  "pref level int 4\n"
                  "pref moreapps_colorCode string #112233\n"
                  "pref tiny float 1e-60\n")
                  .exitCode,
              0);
    auto& prefs = engine::Preferences::instance();
    EXPECT_FLOAT_EQ(prefs.getFloat("scaleRate"), 0.85f);
    EXPECT_TRUE(prefs.getBool("banner_pos_top"));
    EXPECT_EQ(prefs.getInt("level"), 4);
    EXPECT_EQ(prefs.getString("moreapps_colorCode"), "#112233");
    // Below a float's smallest step: stored as zero, not an error.
    EXPECT_EQ(prefs.getFloat("tiny", 1.0f), 0.0f);
}

TEST_F(ScriptRunnerTest, TypeGoesToTheFocusedTextField) {
    // Nothing has the focus yet, so the type line has to fail; text dropped silently would let a
    // broken tour pass.
    const host::RunResult none = run("wait 0.1\ntype hello\n");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.message, "t.tour:2: type: expected a text field with the keyboard focus, found none");

    // Puts a hook that does nothing in place before the field asks for the keyboard.
    engine::ui::TextInput::instance().setKeyboardHook([](bool) {});
    auto* field = engine::ui::TextField::create("name", "", 24.0f);
    ASSERT_NE(field, nullptr);
    probe->addChild(field);
    // Attaching gives the field the keyboard focus, which is how the type line finds it; the
    // script does not name a field.
    ASSERT_TRUE(field->attachWithIME());
    const host::RunResult typed = run("type Ada  L # kept\n");
    EXPECT_EQ(typed.exitCode, 0) << typed.message;
    EXPECT_EQ(field->getString(), "Ada  L # kept");
    field->detachWithIME();
    // TextInput is shared by the whole process, so the hook is taken out again for later tests,
    // after the field has let go of the keyboard.
    engine::ui::TextInput::instance().setKeyboardHook({});
}

TEST_F(ScriptRunnerTest, GameEndingByItselfStopsTheRunWithSuccess) {
    probe->endOnBack = true;
    // No such scene exists, so the last line would fail if it were reached. Exit code 0 shows that
    // the run stopped at the back line, which the message names.
    const host::RunResult r = run("wait 0.1\nback\nexpect-scene Nothing\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.gameEnded);
    EXPECT_EQ(r.message, "t.tour:2: the game ended by itself");
}

TEST_F(ScriptRunnerTest, EventLogHasHostCallsSoundsAndLinksInOrder) {
    // Played before the runner exists, to show that earlier sounds still reach its log.
    engine::AudioEngine::instance().playBackgroundMusic("Warm-Memories.mp3", true);
    // With a delay of zero the burst waits for the first frame of the run, so its four actions
    // happen in one frame and in a known order.
    probe->scheduleOnce(
        [](float) {
            engine::HostBridge::instance().callStaticVoid(kActivity, "showInterstitial", "()V");
            engine::AudioEngine::instance().playEffect("pop.mp3");
            engine::UrlOpener::instance().open("https://example.com/app?id=1");
            engine::HostBridge::instance().callStaticVoid(kActivity, "sendLevelCompleteStatus", "(Ljava/lang/String;)V",
                                                          "Level \"2\"");
        },
        0.0f, "burst");
    // Read before the run, as the entry for the music carries the time at which the run starts.
    const double t0 = world.time();
    EXPECT_EQ(run("wait 0.05").exitCode, 0);
    const std::vector<std::string> lines = eventLines();
    // One entry for the music, two for host calls, one for the link and one for the effect.
    ASSERT_EQ(lines.size(), 5u);
    // What happened before the run is logged when it starts.
    EXPECT_EQ(lines[0], host::EventLog::format(t0, "sound", "playMusic", "Warm-Memories.mp3"));
    // The timer fires in the first frame of the wait.
    const std::string firstFrame = host::EventLog::format(t0 + 1.0f / 60.0f, "", "", std::nullopt);
    // Cuts the sample entry in front of its kind, leaving just the opening with the time. Building
    // it with format() makes the digits match the log's own.
    const std::string timeField = firstFrame.substr(0, firstFrame.find(",\"kind\""));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // rfind at position 0 tests whether the line starts with the time; it does not search
        // further along.
        EXPECT_EQ(lines[i].rfind(timeField, 0), 0u) << lines[i];
    }
    // The host calls and the link are in the order they were made. The effect was played second
    // but comes last.
    EXPECT_NE(lines[1].find(R"("kind":"host","name":"showInterstitial","arg":null})"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("kind":"url","name":"open","arg":"https://example.com/app?id=1"})"), std::string::npos)
        << lines[2];
    // Quotes inside an argument are escaped, so the entry stays valid JSON.
    EXPECT_NE(lines[3].find(R"("kind":"host","name":"sendLevelCompleteStatus","arg":"Level \"2\""})"),
              std::string::npos)
        << lines[3];
    // Sounds are collected after the frame that made them.
    EXPECT_NE(lines[4].find(R"("kind":"sound","name":"playEffect","arg":"pop.mp3"})"), std::string::npos) << lines[4];
}

TEST_F(ScriptRunnerTest, UnwritableOutputFolderFails) {
    // Linux does not let folders be made under /proc, not even by a privileged user, so this fails
    // wherever the tests run on it.
    out = "/proc/no-such-place";
    const host::RunResult r = run("wait 0.1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("events.jsonl: cannot be written"), std::string::npos) << r.message;
}

TEST_F(ScriptRunnerTest, TinyTourFromAFile) {
    const std::string path = std::string(DOVETIDE_TEST_ASSETS) + "/host/tiny.tour";
    host::ParseResult parsed = host::loadScript(path);
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const auto start = frame();
    // Built directly rather than through run(), which would parse under the name "t.tour"; here
    // messages must carry the path of the loaded file.
    const host::RunResult r = host::ScriptRunner({out, &activity, &world.audio(), &world.urls()}).run(parsed.script);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message, path + ":8: expected scene MainScreen, found ProbeLayer");
    EXPECT_EQ(frame(), start + 2 + 30);
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].what, "began 0 (683,384)");
    // What was written before the failing line stays on disk, and so does the event log.
    EXPECT_TRUE(std::filesystem::exists(out + "/probe.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/probe.txt"));
    EXPECT_TRUE(std::filesystem::exists(out + "/events.jsonl"));
}

TEST(EventLogFormat, OneJsonObjectALine) {
    // A missing argument becomes null rather than an empty string, so the two can be told apart in
    // the log.
    EXPECT_EQ(host::EventLog::format(1.5, "host", "ShowRewardedVideo", std::nullopt),
              R"({"time":1.5,"kind":"host","name":"ShowRewardedVideo","arg":null})");
    // A time of zero keeps its decimal point. The line break inside the text is written as a
    // backslash and an n; a real one would split the entry over two lines and break reading line
    // by line.
    EXPECT_EQ(host::EventLog::format(0.0, "host", "PlayTextToSpeech", std::string("say \"hi\"\n")),
              R"({"time":0.0,"kind":"host","name":"PlayTextToSpeech","arg":"say \"hi\"\n"})");
}

}  // namespace
