#pragma once
// What a test of a saved picture needs: a headless GL view for the scenes it
// starts afterwards (none on a machine without GL: `available()` says so),
// solid test textures and a pixel comparison that allows for rounding.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/Globals.h"

#include "engine/director/Director.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "engine/render/PendingRenderWork.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "services/setting_penal.h"
#include "support/ActivityWorld.h"

namespace testing_support {

class PictureView {
public:
    PictureView() {
        engine::PendingRenderWork::instance().clear();
        engine::TextureCache::instance().reset();
        view_ = engine::HeadlessView::create();
        if (view_ != nullptr) {
            engine::Director::getInstance().setRenderView(view_);
        }
    }
    ~PictureView() {
        engine::Director::getInstance().reset();
        engine::PendingRenderWork::instance().clear();
        engine::TextureCache::instance().reset();
    }
    PictureView(const PictureView&) = delete;
    PictureView& operator=(const PictureView&) = delete;

    bool available() const { return view_ != nullptr; }

    static constexpr engine::Image::Pixel kRed{255, 0, 0, 255};
    static constexpr engine::Image::Pixel kWhite{255, 255, 255, 255};
    static constexpr engine::Image::Pixel kClear{0, 0, 0, 0};

    static engine::Texture2D* solid(int w, int h, engine::Image::Pixel p) {
        std::vector<std::uint8_t> data;
        data.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (int i = 0; i < w * h; ++i) {
            data.insert(data.end(), {p.r, p.g, p.b, p.a});
        }
        return engine::Texture2D::createWithData(data.data(), data.size(), engine::Texture2D::PixelFormat::RGBA8888, w,
                                                 h);
    }
    static bool near(engine::Image::Pixel a, engine::Image::Pixel b) {
        auto close = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
    }

private:
    engine::HeadlessView* view_ = nullptr;
};

// The picture scene `S` of `Level` over a headless GL view (the world comes
// first, then the view, then the scene), and the settings panel's Save.
template <class S, int Level>
class PictureSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!view.available()) {
            GTEST_SKIP() << "no headless GL context";
        }
        whichLevel = Level;
        isVideo[Level] = true;
        world.runScene(S::createScene());
        scene = dynamic_cast<S*>(world.scene()->getTopLayer());
        ASSERT_NE(scene, nullptr);
    }
    // Taps Save once the panel takes touches; the picture it wrote.
    std::optional<engine::Image> tapSave() {
        world.advance(1.6);
        scene->settingPanel->saveButton->setScale(1.0f);
        world.clearHostCalls();
        world.tap({1090, 700});
        world.step();
        return engine::Image::load(scene->savedImagePath());
    }
    // The host calls of one Save that reached the gallery.
    std::vector<GameWorld::HostCall> galleryCalls() const {
        return {{"RequestPermission", ""},
                {"isPermissionGiven", ""},
                {"SaveImageToGallery", "/" + scene->savedImagePath()}};
    }

    ActivityPlay world;
    PictureView view;
    S* scene = nullptr;
};

}  // namespace testing_support
