/*
 * Checks how GameApplication::GetBannerHeight squeezes a layer to make room for a banner, driven
 * by two preferences: "scaleRate" for the vertical scale and "banner_pos_top" for the anchor. The
 * first two tests walk through tables of stored and missing values, and the third combines both
 * settings and measures where the layer's edges end up in world space. The last passes no layer at
 * all.
 */
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "support/GameWorld.h"

namespace {

using engine::Preferences;
using engine::Vec2;

struct ScaleCase {
    const char* name;
    // An empty rate leaves the preference erased, which is a different case from a stored zero.
    std::optional<float> rate;
    float expected;
};

class BannerHeightTest : public ::testing::Test {
protected:
    testing_support::GameWorld world;
    engine::RefPtr<engine::Layer> layer{engine::Layer::create()};
};

TEST_F(BannerHeightTest, VerticalScaleFollowsTheRateOnlyInsideItsRange) {
    // The accepted range is above 0.7 up to and including 1.0; other values give a scale of 1. NaN
    // belongs with them, as it fails every ordered comparison.
    const ScaleCase cases[] = {
        {"stored 0.7 is not above 0.7", 0.7f, 1.0f},
        {"just inside", 0.71f, 0.71f},
        {"upper bound included", 1.0f, 1.0f},
        {"above the range", 1.2f, 1.0f},
        {"missing", std::nullopt, 1.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {"zero", 0.0f, 1.0f},
        {"negative", -0.8f, 1.0f},
        {"mid range", 0.85f, 0.85f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Erased first, so that the "missing" case does not read the value stored by the case
        // before it.
        Preferences::instance().erase("scaleRate");
        if (c.rate) {
            Preferences::instance().setFloat("scaleRate", *c.rate);
        }
        // A stale squeeze from an earlier banner must be overwritten.
        layer->setScale(0.6f, 0.5f);
        GameApplication::GetBannerHeight(layer.get());
        EXPECT_EQ(layer->getScaleY(), c.expected);
        EXPECT_EQ(layer->getScaleX(), 0.6f) << "horizontal scale is never touched";
    }
}

TEST_F(BannerHeightTest, AnchorPivotsOnTheEdgeAwayFromTheBanner) {
    struct AnchorCase {
        const char* name;
        std::optional<bool> top;
        Vec2 anchor;
    };
    // The anchor's y is 0 for the bottom edge and 1 for the top one. A missing preference counts
    // as a banner at the bottom.
    const AnchorCase cases[] = {
        {"banner on top", true, {0.5f, 0.0f}},
        {"banner at the bottom", false, {0.5f, 1.0f}},
        {"missing", std::nullopt, {0.5f, 1.0f}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::instance().erase("banner_pos_top");
        if (c.top) {
            Preferences::instance().setBool("banner_pos_top", *c.top);
        }
        GameApplication::GetBannerHeight(layer.get());
        EXPECT_EQ(layer->getAnchorPoint().x, c.anchor.x);
        EXPECT_EQ(layer->getAnchorPoint().y, c.anchor.y);
    }
}

TEST_F(BannerHeightTest, SqueezeLeavesTheBannerStripFree) {
    Preferences::instance().setFloat("scaleRate", 0.8f);
    const float top = 768.0f;

    Preferences::instance().setBool("banner_pos_top", true);
    GameApplication::GetBannerHeight(layer.get());
    // Pivoting on the bottom edge leaves it at 0 and brings the top edge down from 768 to 614.4,
    // which frees the upper fifth.
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2{0.0f, 0.0f}).y, 0.0f, 1e-3);
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2{0.0f, top}).y, 768.0f * 0.8f, 1e-2);

    Preferences::instance().setBool("banner_pos_top", false);
    GameApplication::GetBannerHeight(layer.get());
    // Now the top edge stays at 768 and the bottom one rises to 153.6, so the free strip is below.
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2{0.0f, top}).y, 768.0f, 1e-2);
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2{0.0f, 0.0f}).y, 768.0f * 0.2f, 1e-2);
}

TEST_F(BannerHeightTest, NullLayerIsIgnored) {
    Preferences::instance().setFloat("scaleRate", 0.8f);
    // There is no value to compare: the test passes when the call returns. The rate stored above
    // is a valid one, so the null meets a real squeeze.
    GameApplication::GetBannerHeight(nullptr);
}

}  // namespace
