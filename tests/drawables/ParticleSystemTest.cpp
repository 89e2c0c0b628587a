/*
 * Loads particle systems from property list files or builds them from a config, lets simulated
 * time pass, and checks what they emit, draw and release. The fixture sets the search path, a
 * fixed random seed and a running scene before each test, and systems are added to that scene so
 * that advancing the world updates them. Expected counts follow from emission rate, duration and
 * lifespan, so many checks sit at a moment chosen just before or after a birth or a death. Drawing
 * is checked by visiting nodes with a recording renderer and reading back its calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawableTestUtil.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/BombPictures.h"
#include "support/LogCapture.h"
#include "support/ParticleFiles.h"
#include "support/World.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The fixed seed makes the random variances repeat from run to run. The scene becomes the
    // running one here, before a test body advances time.
    void SetUp() override {
        FileUtils::instance().setSearchPaths({std::string(DOVETIDE_TEST_ASSETS) + "/drawables/"});
        Random::seed(7);
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    // The texture cache and the file utilities are singletons, so cached textures and search paths
    // would otherwise carry over into the next test.
    void TearDown() override {
        TextureCache::instance().reset();
        FileUtils::instance().reset();
    }
    // The returned pointer is not owning: the scene keeps the system alive as its parent. A test
    // in which the system leaves the scene has to hold a RefPtr of its own. A null result is
    // handed back without being added.
    ParticleSystem* add(const std::string& file) {
        ParticleSystem* system = ParticleSystem::create(file);
        if (system != nullptr)
            scene->addChild(system);
        return system;
    }
    testing_support::World world;
    Scene* scene = nullptr;
    // Only missing files may warn here.
    testing_support::LogCapture log{testing_support::LogCapture::Warnings::Unexpected};
};

}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateForItsDurationThenParticlesDie) {
    ParticleSystem* system = add("steady.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 10.0f);  // 20 particles living 2 s
    EXPECT_EQ(system->getPosition(), (Vec2{300, 200}));
    ASSERT_NE(system->getTexture(), nullptr);                   // dot.png beside the file
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{0x0302, 1}));  // additive, as written

    // At 10 a second, 0.5 s gives 5 particles and 1.0 s gives 10, where emission ends.
    world.advance(0.5);
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_TRUE(system->isActive());
    world.advance(0.5);
    EXPECT_EQ(system->getParticleCount(), 10u);
    EXPECT_FALSE(system->isActive());
    // The clock is now at 1.9 s. The first particle was born at about 0.1 s and lives 2 s, so it
    // is due to die at about 2.1 s.
    world.advance(0.9);
    EXPECT_EQ(system->getParticleCount(), 10u);  // no more emitted, none died yet
    // At 3.1 s even the last particle, born at about 1.0 s and due to die at about 3.0 s, is gone.
    world.advance(1.2);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), scene);  // stays unless told to leave
}

TEST_F(ParticleSystemTest, GravityModeMovesAndFadesParticles) {
    ParticleSystem* system = add("steady.plist");
    world.step(6);  // the first particle is born on frame 6
    ASSERT_EQ(system->getParticleCount(), 1u);
    // A copy, not a reference, because the birth position is compared with the same slot one
    // second later. Slot 0 still holds this particle then, as nothing dies before 2 s of age.
    const ParticleSystem::Particle first = system->getParticles()[0];
    world.advance(1.0);
    const ParticleSystem::Particle& p = system->getParticles()[0];
    // Launched upwards at 100 per second against a gravity of -50.
    EXPECT_NEAR(p.position.x, first.position.x, 1e-3f);
    // The expected climb is 100 - 25 = 75. The tolerance of 2 leaves room for motion being summed
    // frame by frame instead of solved exactly.
    EXPECT_NEAR(p.position.y - first.position.y, 100.0f * 1.0f - 0.5f * 50.0f, 2.0f);
    // Half its life: colour, size and spin half-way from start to finish.
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.b, 0.625f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.size, 20.0f, 0.5f);
    EXPECT_NEAR(p.rotation, 45.0f, 1.0f);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesInwardWithTheEmbeddedTexture) {
    ParticleSystem* system = add("orbit.plist");
    ASSERT_NE(system->getTexture(), nullptr);  // the named file is missing; the embedded picture is used
    EXPECT_EQ(system->getDuration(), -1.0f);
    world.step(2);  // 30 a second: the first particle on frame 2
    ASSERT_GE(system->getParticleCount(), 1u);
    const float startRadius = system->getParticles()[0].position.length();
    EXPECT_NEAR(startRadius, 100.0f, 5.0f);
    world.advance(0.5);
    const auto& p = system->getParticles()[0];
    EXPECT_NEAR(p.position.length(), 50.0f, 3.0f);  // from 100 to 0 over its 1 s life
    EXPECT_NEAR(p.angle, 45.0f, 2.0f);              // 90 degrees a second
    // With 30 births a second and a life of 1 s, births and deaths balance at about 30 particles.
    // The lower bound allows for a death and its replacement falling on different frames.
    world.advance(10.0);
    EXPECT_TRUE(system->isActive());  // forever
    EXPECT_LE(system->getParticleCount(), 30u);
    EXPECT_GE(system->getParticleCount(), 28u);
}

TEST_F(ParticleSystemTest, SetDurationRetimesAndAutoRemoveRemovesWhenDone) {
    ParticleSystem* system = add("orbit.plist");
    // Removal from the scene drops the parent's reference, so this one keeps the system valid for
    // the checks after it has left.
    RefPtr<ParticleSystem> keep(system);
    system->setDuration(0.5f);
    system->setAutoRemoveOnFinish(true);
    world.advance(0.5);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), scene);  // particles still alive
    // Emission ended at 0.5 s and the last particle lives 1 s longer, so all are dead by about 1.5
    // s; the clock now reads 1.6 s.
    world.advance(1.1);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopAndResetControlEmission) {
    ParticleSystem* system = add("orbit.plist");
    world.advance(0.5);
    const std::size_t before = system->getParticleCount();
    EXPECT_GT(before, 10u);
    system->stopSystem();
    // After a stop the count may shrink through deaths but must not grow.
    world.step();
    EXPECT_LE(system->getParticleCount(), before);
    EXPECT_FALSE(system->isActive());
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    world.advance(0.2);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AFinishedSystemLetsGoOfItsBuffersAndItsUpdate) {
    ParticleSystem* system = add("orbit.plist");
    system->setDuration(0.5f);
    world.advance(0.5);
    EXPECT_GT(system->bufferBytes(), 0u);
    world.advance(1.1);
    ASSERT_TRUE(system->isFinished());
    EXPECT_EQ(system->bufferBytes(), 0u);
    EXPECT_FALSE(system->isUpdateScheduled());
    EXPECT_EQ(system->getParent(), scene) << "it stays where it was put";
    // Finishing gave up both the buffers and the scheduled update, so a reset has to restore both
    // before particles can appear again.
    system->resetSystem();
    world.advance(0.2);
    EXPECT_GT(system->getParticleCount(), 0u) << "a reset system emits again";
}

TEST_F(ParticleSystemTest, SystemsOfOneFileShareOneTextureOfItsEmbeddedPicture) {
    const std::string folder = world.writablePath();
    FileUtils::instance().addSearchPath(folder, true);
    auto writeBurst = [&](int side) {
        FileUtils::instance().writeStringToFile(testing_support::burstPlist(testing_support::plainPng(side, side)),
                                                folder + "burst.plist");
    };
    writeBurst(32);
    // The baseline is taken before the first load, so the check below counts only what the two
    // systems add.
    const std::size_t cached = TextureCache::instance().size();
    ParticleSystem* first = add("burst.plist");
    ParticleSystem* second = add("burst.plist");
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(TextureCache::instance().size(), cached + 1);
    EXPECT_TRUE(second->getConfig().textureImageData.empty()) << "no system keeps the picture's text";

    // A cache that went by the file name alone would return the 32 pixel texture here. The new
    // picture must get its own texture while the first two systems still use the old one.
    writeBurst(16);  // the same file with another picture
    ParticleSystem* third = add("burst.plist");
    ASSERT_NE(third->getTexture(), nullptr);
    EXPECT_NE(third->getTexture(), first->getTexture());
    EXPECT_EQ(third->getTexture()->getPixelsWide(), 16);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto run = [&] {
        // Reseeding inside the lambda starts both runs at the same point of the random sequence.
        Random::seed(42);
        ParticleConfig config;
        config.maxParticles = 50;
        config.particleLifespan = 1;
        config.particleLifespanVariance = 0.5f;
        config.speed = 80;
        config.speedVariance = 40;
        config.angleVariance = 180;
        config.duration = -1;
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        scene->addChild(system);
        world.advance(0.5);
        std::vector<float> xs;
        for (const auto& p : system->getParticles())
            xs.push_back(p.position.x);
        // The positions are already copied out. Left in the scene, this system would go on
        // emitting during the second run and draw from the same random sequence, shifting the
        // other system's values.
        system->removeFromParent();
        return xs;
    };
    const auto first = run();
    // Guards the comparison below, which two empty lists would also pass. At 50 particles per 1 s
    // of life, half a second yields about 25.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, run());
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhenTheEmitterMoves) {
    struct Case {
        ParticleSystem::PositionType type;
        float expectedShift;  // how far a particle's drawn quad moves with the emitter
    };
    for (const Case& c :
         {Case{ParticleSystem::PositionType::Free, 0.0f}, Case{ParticleSystem::PositionType::Grouped, 100.0f}}) {
        ParticleConfig config;
        config.maxParticles = 1;
        config.particleLifespan = 10;
        config.startParticleSize = config.finishParticleSize = 4;
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        system->setPositionType(c.type);
        system->setPosition(200, 200);
        scene->addChild(system);
        // One particle living 10 s would give a rate of 0.1 a second, so the first birth would
        // take 10 s. At 10 a second it comes after about 0.1 s, and the limit of one particle
        // prevents a second.
        system->setEmissionRate(10);
        world.advance(0.5);  // one particle, at rest
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Reads the first vertex of the first draw call. That belongs to the system under test
        // because each case removes its system before the next one is added.
        auto drawnX = [&] {
            drawables_test::RecordingRenderer renderer;
            scene->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
            return renderer.calls.at(0).vertices.at(0).position.x;
        };
        const float before = drawnX();
        // No time passes between the two drawings, so the emitter's move of 100 is the only
        // possible cause of a shift.
        system->setPosition(300, 200);
        EXPECT_NEAR(drawnX() - before, c.expectedShift, 1e-3f);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, MissingFileGivesAnEmptyFinishedSystemWithOneWarning) {
    ParticleSystem* system = add("no_such_burst.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->isActive());
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(log.warnings().size(), 1u);
    // Setting a duration must not bring a system without a file to life.
    system->setDuration(0.5f);
    world.advance(1.0);
    EXPECT_EQ(system->getParticleCount(), 0u);
    drawables_test::RecordingRenderer renderer;
    system->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    EXPECT_TRUE(renderer.calls.empty());

    // This asks for the same missing name again, yet the warning total below stays at one. The
    // system has nothing to wait for, so a single step is enough to remove it.
    RefPtr<ParticleSystem> leaving(add("no_such_burst.plist"));
    leaving->setAutoRemoveOnFinish(true);
    world.step();
    EXPECT_EQ(leaving->getParent(), nullptr);
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(ParticleSystemTest, DrawsOneTexturedQuadPerParticleInOneCall) {
    ParticleSystem* system = add("steady.plist");
    system->setOpacity(255);
    world.advance(1.0);
    drawables_test::RecordingRenderer renderer;
    scene->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.texture, system->getTexture());
    // Ten particles at 1.0 s make 40 vertices and 60 indices: four corners each, joined as two
    // triangles.
    EXPECT_EQ(call.vertices.size(), system->getParticleCount() * 4);
    EXPECT_EQ(call.indices.size(), system->getParticleCount() * 6);
    // Straight colours for a blend that multiplies by source alpha.
    const Color4B c = call.vertices[0].color;
    // Near mid-life red and alpha are both about 0.5. Premultiplied red would be about 0.25, no
    // more than half of alpha, while straight red stays near alpha itself.
    EXPECT_GT(c.r, c.a / 2);
}
