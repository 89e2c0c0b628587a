#pragma once
// A small activity played from its step table alone, for the frame's tests:
// a red and a blue tool with their targets on the stage, and a panel (slid
// 300 units to the right) holding three thumbnails with a copy sprite to
// drag out. Each test writes the rows (and picks the options) before the
// scene is made.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "frame/FrameFixture.h"
#include "services/ActivityScene.h"
#include "services/StageSpace.h"
#include "support/ActivityWorld.h"

namespace frame_test {

// Thumbnail k of the panel is drawn at (400, 650 - 120 (k - 1)).
constexpr engine::Vec2 kPanelShift{300, 0};
constexpr engine::Vec2 kThumbInPanel{100, 650};
constexpr engine::Vec2 kThumbDrawn{400, 650};
constexpr engine::Vec2 kThumbStep{0, -120};

class TableActivity : public ActivityScene {
public:
    using Rows = std::function<void(TableActivity&, StepTable&)>;

    static ActivityOptions& nextOptions() {
        static ActivityOptions options;
        return options;
    }
    static Rows& nextRows() {
        static Rows rows;
        return rows;
    }

    TableActivity() : ActivityScene(nextOptions()) {}

    engine::Sprite* redTool = nullptr;
    engine::Sprite* blueTool = nullptr;
    engine::Sprite* redTarget = nullptr;
    engine::Sprite* blueTarget = nullptr;
    engine::Layer* panel = nullptr;
    std::vector<engine::Sprite*> thumbs;
    engine::Sprite* copy = nullptr;

    std::vector<int> picked;
    std::vector<int> announced;
    std::vector<engine::Vec2> dragged;
    // After this many moves a drag is let go by the scene itself (0: never).
    int letGoAfter = 0;
    int counter = 0;
    int soundResets = 0;

    using ActivityScene::holdGate;
    using ActivityScene::stepTable;

    void resetSnd() override {
        ++soundResets;
        ActivityScene::resetSnd();
    }

protected:
    void buildStage() override {
        redTarget = addSprite("red_target.png", kRedTarget.x, kRedTarget.y);
        blueTarget = addSprite("blue_target.png", kBlueTarget.x, kBlueTarget.y);
        redTool = addSprite("red_tool.png", kRedHome.x, kRedHome.y, 1);
        blueTool = addSprite("blue_tool.png", kBlueHome.x, kBlueHome.y, 1);
        panel = engine::Layer::create();
        panel->setPosition(kPanelShift);
        addChild(panel, 2);
        for (int k = 0; k < 3; ++k) {
            const engine::Vec2 p = kThumbInPanel + kThumbStep * static_cast<float>(k);
            thumbs.push_back(addSprite("thumb_" + std::to_string(k + 1) + ".png", p.x, p.y, 0, panel));
        }
        copy = addSprite("dummydot.png", 0, 0, 5);
        copy->setPosition(stage::kParkPosition);
    }
    void describeSteps() override {
        if (nextRows()) {
            nextRows()(*this, stepTable());
        }
    }
    void onPicked(int step, const StepTool& tool) override {
        (void)step;
        picked.push_back(tool.id);
    }
    void onStepAnnounced(int step) override { announced.push_back(step); }
    void onDragged(int step, const engine::Vec2& point) override {
        (void)step;
        dragged.push_back(point);
        if (letGoAfter > 0 && static_cast<int>(dragged.size()) == letGoAfter) {
            endDrag();
        }
    }
    // With `ownDragOf` set, a touch on the blue tool takes the finger as the
    // scene's own drag.
    bool onStepDragBegan(const engine::Vec2& point) override {
        if (!ownDragOf || !stage::hits(blueTool, this, point)) {
            return false;
        }
        isDragging = true;
        return true;
    }

public:
    bool ownDragOf = false;
};

// The game world with the table activity running on an unlocked level.
class TableWorld : public FrameWorld {
public:
    explicit TableWorld(TableActivity::Rows rows, const ActivityOptions& options = FixtureActivity::toolEntryOptions())
        : FrameWorld(options, false) {
        TableActivity::nextOptions() = options;
        TableActivity::nextRows() = std::move(rows);
        engine::Scene* scene = engine::Scene::create();
        table = engine::makeAutoreleased<TableActivity>();
        scene->addChild(table);
        runScene(scene);
    }
    ~TableWorld() { TableActivity::nextRows() = nullptr; }

    // The hand hint is on screen (the layer parks it far away).
    bool handShown() const { return testing_support::ActivityReads::handShown(table); }

    TableActivity* table = nullptr;
};

// A plain drag row: `tool` onto `target`'s box, on contact.
inline StepRow& dragRow(StepTable& steps, int step, const std::string& text, engine::Sprite* tool,
                        engine::Sprite* target) {
    StepRow& row = steps.add(step, text);
    row.tools = {{.id = step, .node = tool}};
    row.target = DropTarget::box(target);
    row.hint = StepHint::toolToTarget();
    return row;
}

}  // namespace frame_test
