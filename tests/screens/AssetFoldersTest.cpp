// The desktop start-up takes the asset folder as the package's root, so the
// sub-folders the game adds to the search paths at launch are found in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessView.h"
#include "program/Startup.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetFolders, TheGamesSubFoldersAreFoundInTheAssetFolder) {
    std::random_device rd;
    // Two random numbers in the folder's name make it unlikely that runs at the same time share a
    // folder and remove each other's files.
    const fs::path out = fs::temp_directory_path() / ("asset-folders-" + std::to_string(rd()) + std::to_string(rd()));
    for (const char* folder : {"writable", "assets/Colorpages", "assets/Mohanthal"}) {
        fs::create_directories(out / folder);
    }
    // Each file name occurs in one folder only, so a bare name can be found only through the
    // folder that holds it; the contents don't matter, as only paths are compared.
    for (const char* file : {"assets/top.png", "assets/Colorpages/page.png", "assets/Mohanthal/tray.png"}) {
        std::ofstream(out / file) << "x";
    }
    host::StartupPlan plan;
    plan.memoryPreferences = true;
    plan.assets = (out / "assets").string();
    plan.writable = (out / "writable").string() + "/";
    plan.host.printSpeech = false;
    plan.makeView = [](const std::string&) -> engine::RenderView* { return engine::HeadlessView::create(); };
    host::HostActivity activity;
    std::string error;
    ASSERT_TRUE(host::startGame(plan, activity, &error)) << error;

    auto& files = engine::FileUtils::instance();
    EXPECT_EQ(files.fullPathForFilename("top.png"), (out / "assets/top.png").string());
    EXPECT_EQ(files.fullPathForFilename("page.png"), (out / "assets/Colorpages/page.png").string());
    EXPECT_EQ(files.fullPathForFilename("tray.png"), (out / "assets/Mohanthal/tray.png").string());

    // The director and the file utilities are single instances that outlive this test, so they are
    // reset before the folder they were pointed at is removed.
    engine::Director::getInstance().reset();
    activity.uninstall();
    files.reset();
    // With an error code passed in, a failed removal is reported there instead of thrown, so
    // cleaning up cannot fail the test.
    std::error_code ignored;
    fs::remove_all(out, ignored);
}

}  // namespace
