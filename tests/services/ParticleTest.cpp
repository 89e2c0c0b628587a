/*
 * Checks a Particle layer by the two traces a burst leaves: a recorded sound and a particle system
 * added to the layer as a child. showParticle only makes a request; the burst itself comes when
 * the world moves on, so each test steps the world before it reads bursts() and systems(). The
 * recorder and the random generator are shared state, so tests clear or seed them before they
 * count or predict anything. The last test measures heap use instead, over a thousand bursts.
 */
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "services/Particle.h"
#include "support/BombPictures.h"
#include "support/GameWorld.h"
#include "support/HeapUse.h"
#include "support/ParticleFiles.h"

namespace {

using engine::AudioCall;
using engine::Vec2;

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        particles = Particle::create();
        ASSERT_NE(particles, nullptr);
        scene->addChild(particles, 100);
        world.runScene(scene);
        // Drops sounds recorded while the scene started, so that bursts() counts only what the
        // test itself causes.
        world.audio().clearCalls();
    }

    std::vector<AudioCall> bursts() const { return world.audio().calls(AudioCall::Kind::PlayEffect); }

    // Keeps the order of the layer's children, which the tests rely on when they take index 0 for
    // the earlier burst.
    std::vector<engine::ParticleSystem*> systems() const {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : particles->getChildren()) {
            if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) {
                found.push_back(system);
            }
        }
        return found;
    }

    void expectSystemAt(const engine::ParticleSystem* system, const char* file, Vec2 p) {
        EXPECT_EQ(system->getPictureName(), file);
        EXPECT_EQ(system->getPositionX(), p.x);
        EXPECT_EQ(system->getPositionY(), p.y);
    }

    testing_support::GameWorld world;
    engine::Scene* scene = nullptr;
    Particle* particles = nullptr;
};

// Gives -1 unless the name is exactly the prefix, a number and the ending. "particles_3.mp3" gives
// 3; "particles_3.mp3x" leaves a longer tail and gives -1. The width of 7 keeps the tail within
// its 8 characters, including the closing null.
int soundNumber(const std::string& file) {
    int n = 0;
    char tail[8] = {};
    if (std::sscanf(file.c_str(), "particles_%d%7s", &n, tail) != 2 || std::string(tail) != ".mp3") {
        return -1;
    }
    return n;
}

TEST_F(ParticleTest, ImmediateBurstComesOnTheNextFrameWithOneCheer) {
    particles->showParticle(Vec2{300.0f, 200.0f}, false, 0.0f);
    // Even with a delay of zero, nothing plays within the call itself.
    EXPECT_TRUE(bursts().empty());
    world.step();
    const auto played = bursts();
    ASSERT_EQ(played.size(), 1u);
    const int n = soundNumber(played[0].file);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 8);
    EXPECT_FALSE(played[0].loop);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(played[0].gain, 1.0f);

    const auto added = systems();
    ASSERT_EQ(added.size(), 1u);
    expectSystemAt(added[0], "fruit.plist", Vec2{300.0f, 200.0f});
    EXPECT_FLOAT_EQ(added[0]->getDuration(), 0.5f);
    EXPECT_EQ(added[0]->getLocalZOrder(), 0);

    // Three seconds are far longer than the system's duration of 0.5, so both a repeated burst and
    // the removal of a finished system would show here.
    world.advance(3.0);
    EXPECT_EQ(bursts().size(), 1u) << "a burst runs once";
    EXPECT_EQ(systems().size(), 1u) << "the finished system stays with the layer";
}

TEST_F(ParticleTest, LevelCompleteBurstUsesTheLargerSystem) {
    particles->showParticle(Vec2{683.0f, 384.0f}, true, 1.0f);
    // One second is 60 frames: 58 stop short of it, and 61 are past it.
    world.step(58);
    EXPECT_TRUE(systems().empty());
    world.step(3);
    const auto added = systems();
    ASSERT_EQ(added.size(), 1u);
    expectSystemAt(added[0], "success (7).plist", Vec2{683.0f, 384.0f});
    EXPECT_FLOAT_EQ(added[0]->getDuration(), 0.5f);
    EXPECT_EQ(bursts().size(), 1u);
}

TEST_F(ParticleTest, CheerNumberIsTheSharedGeneratorsDrawFromOneToEight) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 64; ++seed) {
        engine::Random::seed(seed);
        // Draws the expected number and then seeds again, so the layer meets the same sequence
        // from its beginning. This works only while the cheer is the first draw after seeding.
        const int expected = engine::Random::uniformInt(1, 8);
        engine::Random::seed(seed);
        world.audio().clearCalls();
        // Odd seeds ask for the event burst and even ones for the level-complete burst, so both
        // kinds are held to the same draw.
        particles->showParticle(Vec2{1.0f, 1.0f}, seed % 2 == 0, 0.0f);
        world.step();
        const auto played = bursts();
        ASSERT_EQ(played.size(), 1u);
        const int n = soundNumber(played[0].file);
        EXPECT_EQ(n, expected) << "seed " << seed;
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ParticleTest, RepeatedRequestRestartsTheDelayAndUsesTheNewestPoint) {
    particles->showParticle(Vec2{100.0f, 100.0f}, false, 0.5f);
    world.step(6);
    particles->showParticle(Vec2{200.0f, 250.0f}, false, 0.5f);
    // The first request was due at frame 30. The second came at frame 6 and is due at frame 36, so
    // frame 34 must still be silent and frame 37 must not.
    world.step(28);
    EXPECT_TRUE(bursts().empty()) << "the first request's time has passed but it was replaced";
    world.step(3);
    EXPECT_EQ(bursts().size(), 1u);
    const auto added = systems();
    ASSERT_EQ(added.size(), 1u);
    expectSystemAt(added[0], "fruit.plist", Vec2{200.0f, 250.0f});
    world.advance(2.0);
    EXPECT_EQ(bursts().size(), 1u);
    EXPECT_EQ(systems().size(), 1u);
}

TEST_F(ParticleTest, EachKindHasItsOwnPendingBurst) {
    particles->showParticle(Vec2{100.0f, 100.0f}, false, 0.5f);
    world.step(3);
    // The second request is of the other kind, so it does not replace the first; both are pending
    // at once, three frames apart.
    particles->showParticle(Vec2{900.0f, 500.0f}, true, 0.5f);
    world.advance(1.0);
    EXPECT_EQ(bursts().size(), 2u);
    const auto added = systems();
    ASSERT_EQ(added.size(), 2u);
    // The shared point: the earlier, pending event burst moved too.
    expectSystemAt(added[0], "fruit.plist", Vec2{900.0f, 500.0f});
    expectSystemAt(added[1], "success (7).plist", Vec2{900.0f, 500.0f});
}

TEST_F(ParticleTest, PendingBurstGoesWithItsScene) {
    particles->showParticle(Vec2{100.0f, 100.0f}, true, 0.5f);
    world.step();
    // The scene is replaced one frame into the half-second delay, and the wait that follows runs
    // well past the time the burst was due.
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    world.advance(1.0);
    EXPECT_TRUE(bursts().empty());
}

TEST_F(ParticleTest, AThousandBurstsCostOnlyTheirIdleNodes) {
    // The event burst with a picture of its own embedded, as a shipped file may have.
    const std::string folder = world.writablePath();
    // Written under the name the event burst asks for, and its folder is made a search path before
    // the first burst, so the layer loads this file.
    engine::FileUtils::instance().writeStringToFile(testing_support::burstPlist(testing_support::plainPng(256, 256)),
                                                    folder + "fruit.plist");
    engine::FileUtils::instance().addSearchPath(folder, true);
    auto burstOnce = [&] {
        particles->showParticle(Vec2{300.0f, 200.0f}, false, 0.0f);
        world.step();
    };
    // The first burst decodes the picture; every later one may add only its idle node.
    burstOnce();
    // Lets the first burst finish before measuring. The same wait comes before the second
    // measurement, so neither counts a burst still running.
    world.advance(1.5);
    const std::size_t before = testing_support::heapBytesInUse();
    constexpr int kBursts = 1000;
    // Starts at 1 because the burst above is already the first: 999 more make a thousand.
    for (int i = 1; i < kBursts; ++i) {
        burstOnce();
    }
    world.advance(1.5);
    const std::size_t after = testing_support::heapBytesInUse();

    const auto all = systems();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kBursts)) << "finished bursts stay as idle children";
    ASSERT_NE(all[0]->getTexture(), nullptr);
    for (const engine::ParticleSystem* system : all) {
        // One texture for all of them shows that the picture was decoded once. A copy for each
        // would cost 256 * 256 * 4 = 262144 bytes, 64 times the allowance for a node.
        EXPECT_EQ(system->getTexture(), all[0]->getTexture());
        EXPECT_TRUE(system->isFinished());
        EXPECT_EQ(system->bufferBytes(), 0u);
    }
    // A node with its config, far below one picture of 256 KB.
    constexpr std::size_t kIdleNodeBytes = 4096;
    // The allowance is added to `before` rather than taking the difference, because these sizes
    // are unsigned and a heap that shrank would wrap round to a huge number. The limit comes to
    // 999 * 4096 = 4091904 bytes of growth.
    EXPECT_LE(after, before + (kBursts - 1) * kIdleNodeBytes) << "grew by " << (after - before) << " bytes";
}

}  // namespace
