#pragma once
// A fresh world with the headless view on the director, a scene running,
// a temporary folder for pictures and saves, and pixel probes in design
// points (y up).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace render_test {

using Pixel = engine::Image::Pixel;

// Pixels equal within `tolerance` per channel.
::testing::AssertionResult near(Pixel actual, Pixel expected, int tolerance = 3);

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return scene_; }
    void frame(int count = 1);
    // The running scene drawn off-screen at the design size.
    engine::Image shot();
    // The pixel under design point (x, y) of a shot.
    static Pixel at(const engine::Image& image, float x, float y);

    // Writes a picture into the temporary folder (on the search path).
    std::string writePicture(const std::string& name, int width, int height,
                             const std::function<Pixel(int x, int y)>& color);
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
    const std::filesystem::path& folder() const { return folder_; }

    // The warnings and the errors written since SetUp.
    std::vector<std::string> warnings() const { return messagesOf(engine::log::Level::Warning); }
    std::vector<std::string> errors() const { return messagesOf(engine::log::Level::Error); }

private:
    std::vector<std::string> messagesOf(engine::log::Level level) const;

    std::optional<testing_support::LogCapture> log_;
    engine::Scene* scene_ = nullptr;
    std::filesystem::path folder_;
};

}  // namespace render_test
