// The monkey's routes through the real menus: from the level menu it reaches
// every scene, through the tiles, the food menu and the intro card where
// they lead there (a locked level through the watch-video popup's Yes), and
// by opening the scene directly only where no route is left; from an
// activity it leaves by the back key and the exit popup's Yes.

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "engine/director/Director.h"
#include "monkey/Navigator.h"
#include "monkey/Places.h"
#include "shell/LevelScreenNew.h"
#include "support/GameWorld.h"

namespace {

struct Drive {
    bool reached = false;
    int steps = 0;
    int jumps = 0;
    std::string path;  // the scenes passed, for the failure message
};

// Follows the steps toward `target` as the monkey does, at most `limit` of them.
Drive driveTo(testing_support::GameWorld& world, const host::Place& target, int limit) {
    Drive d;
    const engine::Rect area(0.0f, 0.0f, 1366.0f, 768.0f);
    std::string last;
    for (; d.steps < limit; ++d.steps) {
        const std::string here = host::sceneInPlayName();
        if (here != last) {
            d.path += (d.path.empty() ? "" : " > ") + here;
            last = here;
        }
        if (here == target.name && !engine::Director::getInstance().isTransitionRunning()) {
            d.reached = true;
            return d;
        }
        const host::SteerStep step = host::steerToward(target, area);
        switch (step.kind) {
            case host::SteerStep::Kind::Tap:
                world.tap(step.point);
                world.step(30);
                break;
            case host::SteerStep::Kind::Back:
                world.back();
                world.step(20);
                break;
            case host::SteerStep::Kind::Wait: world.step(30); break;
            case host::SteerStep::Kind::Jump:
                d.jumps += host::jumpTo(target, 4) ? 1 : 0;
                world.step();
                break;
        }
    }
    return d;
}

// Only a later part of a level and the splash have no route from the level menu.
bool needsAJump(const host::Place& p) {
    return p.kind == host::Place::Kind::Splash || (p.kind == host::Place::Kind::Row && p.part >= 2);
}

TEST(Navigator, ReachesEverySceneFromTheLockedLevelMenu) {
    for (const host::Place& place : host::places()) {
        SCOPED_TRACE(place.name);
        testing_support::GameWorld world;
        world.runScene(LevelScreenNew::createScene());
        world.advance(4.0);
        const Drive d = driveTo(world, place, 80);
        EXPECT_TRUE(d.reached) << d.path;
        EXPECT_EQ(d.jumps, needsAJump(place) ? 1 : 0) << d.path;
    }
}

TEST(Navigator, LeavesAnActivityThroughTheExitPopupForItsHub) {
    struct Case {
        const char* start;
        const char* target;
        const char* via;  // the menu the exit popup's Yes leads to
    };
    const Case cases[] = {
        {"DumAloo", "LevelScreenNew", "RecipesLevelscreen"},
        {"ToeWashView", "MainScreen", "LevelScreenNew"},
        {"CakeDecoration", "PuriMaking", "LevelScreenNew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        testing_support::GameWorld world;
        const host::Place* start = host::placeNamed(c.start);
        ASSERT_NE(start, nullptr);
        for (int level = 1; level <= 15; ++level) {
            isVideo[level] = true;
        }
        host::prepareGlobalsFor(*start, 4);
        world.runScene(start->scene());
        world.advance(2.0);
        const Drive d = driveTo(world, *host::placeNamed(c.target), 80);
        EXPECT_TRUE(d.reached) << d.path;
        EXPECT_EQ(d.jumps, 0) << d.path;
        EXPECT_NE(d.path.find(c.via), std::string::npos) << d.path;
    }
}

}  // namespace
