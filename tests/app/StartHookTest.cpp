/*
 * Checks that starting the app a second time swaps in a new application object without losing the
 * global hook-up. The two fixture tests call applicationStartHook() twice in one GameWorld and
 * look at the pointers, log lines and cross-promotion singleton left behind. The last test takes
 * the replacement step alone: replaceOwned() must fill the slot before the old object's destructor
 * runs, which a Probe records from inside that destructor.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "services/KivoMoreApps.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

class StartHookTest : public ::testing::Test {
protected:
    testing_support::GameWorld world;
    // Collects the start lines; a warning would still fail the test.
    testing_support::LogCapture log{testing_support::LogCapture::Warnings::Unexpected};
};

TEST_F(StartHookTest, EachStartLogsOneLineAndKeepsANewApplication) {
    applicationStartHook();
    GameApplication* first = startedGameApplication();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::Application::getInstance(), first);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::log::Level::Debug);
    EXPECT_EQ(log.lines()[0].tag, "main");

    applicationStartHook();
    GameApplication* second = startedGameApplication();
    ASSERT_NE(second, nullptr);
    // By now first points to a destroyed object, so only its address may be compared. The
    // addresses differ because the new object is built while the old one still exists.
    EXPECT_NE(second, first);
    EXPECT_EQ(engine::Application::getInstance(), second)
        << "destroying the earlier object must not unhook the new one";
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(StartHookTest, ReplacedApplicationReleasesTheCrossPromotion) {
    applicationStartHook();
    ASSERT_NE(KivoMoreApps::getInstance(), nullptr);
    applicationStartHook();
    EXPECT_EQ(KivoMoreApps::existing(), nullptr) << "the old application's destructor drops the singleton";
    EXPECT_NE(startedGameApplication(), nullptr);
}

// Sees, from inside its destructor, what the slot holds at that moment.
struct Probe {
    Probe(std::unique_ptr<Probe>* s, std::vector<std::string>* e, std::string n)
        : slot(s), events(e), name(std::move(n)) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    std::unique_ptr<Probe>* slot;
    std::vector<std::string>* events;
    std::string name;
    ~Probe() {
        const std::string held = (slot != nullptr && *slot) ? (*slot)->name : "nothing";
        events->push_back(name + " destroyed while the slot held " + held);
    }
};

TEST(ReplaceOwnedTest, StoresTheNewObjectBeforeDestroyingTheOld) {
    std::vector<std::string> events;
    std::unique_ptr<Probe> slot;
    replaceOwned(slot, std::make_unique<Probe>(&slot, &events, "first"));
    EXPECT_TRUE(events.empty());
    replaceOwned(slot, std::make_unique<Probe>(&slot, &events, "second"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "first destroyed while the slot held second");
    events.clear();
    // With no slot to look at, the last destructor does not read the unique_ptr that is being
    // emptied; it records "nothing" and the count goes to 1.
    slot->slot = nullptr;
    slot.reset();
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
