#pragma once
// The coloring book running in the game world, with the fixture pages of
// tests/assets/coloring found through its own search paths (as "Colorpages"
// is at start-up), and the moves a child makes on it: strokes, fills, pencil
// and tool taps, pinches. Each page, mode or reset change makes a new scene:
// `a()` is always the running one.

#include <string>
#include <vector>

#include "activities/crafts/ColoringBook.h"
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Scene.h"
#include "support/ActivityWorld.h"

namespace crafts_test {

class BookWorld : public testing_support::ActivityPlay {
public:
    static constexpr engine::Vec2 kEraser{97, 616};
    static constexpr engine::Vec2 kBrush{97, 523};
    static constexpr engine::Vec2 kFill{97, 430};
    static constexpr engine::Vec2 kReset{97, 337};
    static constexpr engine::Vec2 kSave{97, 244};
    static constexpr engine::Vec2 kSize{97, 151};
    static constexpr engine::Vec2 kNextPage{1068, 700};
    static constexpr engine::Vec2 kPrevPage{228, 700};
    static constexpr engine::Vec2 kSizeButton[4] = {{0, 0}, {175, 187}, {175, 136}, {175, 85}};
    // Inside the stroke bounds, on the fixture page (brush mode: it spans
    // x 311..1011, y 158..658; its left region x 335..481 at page 1).
    static constexpr engine::Vec2 kOnPage{400, 400};

    // The fixture pages instead of placeholders (else the art is missing).
    explicit BookWorld(bool fixturePages = true) {
        if (fixturePages) {
            auto& files = engine::FileUtils::instance();
            files.addSearchPath(std::string(DOVETIDE_TEST_ASSETS) + "/coloring");
            files.addSearchPath(std::string(DOVETIDE_TEST_ASSETS) + "/coloring/Colorpages");
        }
        whichLevel = 15;
        isVideo[15] = true;
    }

    // Runs a new book on `page` in brush or fill mode; waits until the
    // pencils are in and the greeting's gate is open.
    void open(int page = 1, bool fill = false, bool settle = true) {
        WhichClrPg = page;
        isFloodFill = fill;
        runScene(ColoringBook::createScene());
        if (settle) {
            advance(1.3);
        }
    }

    ColoringBook* a() const { return dynamic_cast<ColoringBook*>(scene()->getTopLayer()); }

    // A tap, then `seconds` for what it started.
    void tapAndWait(engine::Vec2 p, double seconds) {
        tap(p);
        advance(seconds);
    }
    void choosePencil(int k) { tapAndWait(ColoringBook::pencilPositionOf(k), 0.65); }

    // Both fingers in one event (down, moved or lifted).
    void fingers(engine::TouchPhase phase, std::vector<engine::TouchPoint> points) {
        engine::Director::getInstance().getEventDispatcher().queueTouches(phase, std::move(points));
        step();
    }
    // Two fingers about `centre`, from `from` apart to `to` apart in
    // `moves` moved events of both; lifted one by one (or together).
    void pinch(engine::Vec2 centre, float from, float to, int moves, bool liftTogether = false) {
        auto at = [centre](float d) {
            return std::vector<engine::TouchPoint>{{0, {centre.x - d / 2, centre.y}},
                                                   {1, {centre.x + d / 2, centre.y}}};
        };
        fingers(engine::TouchPhase::Began, at(from));
        for (int i = 1; i <= moves; ++i) {
            fingers(engine::TouchPhase::Moved,
                    at(from + (to - from) * static_cast<float>(i) / static_cast<float>(moves)));
        }
        const auto last = at(to);
        if (liftTogether) {
            fingers(engine::TouchPhase::Ended, last);
        } else {
            fingers(engine::TouchPhase::Ended, {last[1]});
            fingers(engine::TouchPhase::Ended, {last[0]});
        }
    }

    // The segments of the stroke still drawn live.
    const std::vector<engine::DrawNode::Triangle>& liveTriangles() const {
        return a()->strokes.liveNode()->getTriangles();
    }
    // The box around every live triangle (empty: no size at the origin).
    engine::Rect liveBox() const {
        const auto& triangles = liveTriangles();
        if (triangles.empty()) {
            return {};
        }
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& t : triangles) {
            for (engine::Vec2 p : {t.a, t.b, t.c}) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace crafts_test
