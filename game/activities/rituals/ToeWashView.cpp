/*
 * Plays a foot-washing ritual in ten steps, six on the stage and four in a close-up layer that
 * opens after the sixth. buildStage puts the stage tools off to one side, and the rows carry
 * arrivals that slide them to absolute places, so a kalash or tray that has left can be brought
 * back later. Simple placings are left to a shared plan; the pouring and the flowers run action
 * chains of their own, which call completeStep when they are through. The decorated toe is built
 * up from pictures that lie hidden from the start and are shown or faded in.
 */
#include "activities/rituals/ToeWashView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"

using namespace engine;

namespace {

constexpr float kJumpHeight = 100.0f;

// The step-6 flowers and where a miss sends each.
const Vec2 kFlowerHomes[3] = {{1181, 282}, {1227, 238}, {1164, 235}};

// The action keeps the bare pointer until it runs, so file must be a string literal or live at
// least as long.
CallFunc* picture(Sprite* sprite, const char* file) {
    return CallFunc::create([sprite, file] { sprite->setTexture(file); });
}

}  // namespace

// Takes the resting place in design units and shifts only x, so the later slide to that place is a
// level move.
Sprite* ToeWashView::addOffStage(const std::string& file, float designX, float designY, int z) {
    Sprite* sprite = addSprite(file, designX, designY, z);
    sprite->setPositionX(sprite->getPositionX() + kOffStage);
    return sprite;
}

// An offset for MoveBy, not a place: what leaves keeps its height.
Vec2 ToeWashView::offRight() const { return {1500.0f * designScaleX, 0.0f}; }

void ToeWashView::buildStage() {
    timerNode->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    timerNode->setPosition(design(670, 439));

    basin = addSprite("TW_Bowl.png", 673, 380);
    basinWater = addSprite("TW_Water.png", 673, 380);
    // Water and milk are hidden by opacity because they fade in; the marks that appear at once are
    // hidden by their visible flag.
    basinWater->setOpacity(0);
    legs = addSprite("TW_Legs.png", 654, 450);
    toeMilk = addSprite("TW_ToeMilk.png", 699, 167);
    toeMilk->setOpacity(0);
    // Besides being the mark of step 4, its box is the drop target of steps 1 to 6, so moving it
    // moves them all.
    toeKumkum = addSprite("TW_LegKanku.png", 702, 189);
    toeKumkum->setVisible(false);
    toeRice = addSprite("TW_ToeRice.png", 703, 192);
    toeRice->setVisible(false);
    tray = addSprite("TW_Plate.png", 1887, 257);
    const Vec2 flowerSpots[3] = {{707, 191}, {706, 205}, {699, 183}};
    for (int k = 0; k < 3; ++k) {
        toeFlowers[k] = addSprite("TW_Flower" + std::to_string(k + 1) + ".png", flowerSpots[k].x, flowerSpots[k].y);
        toeFlowers[k]->setVisible(false);
    }
    kalash = addOffStage("TW_Kalash1.png", 1142, 289);
    kumkumTool = addOffStage("TW_Kanku.png", 1187, 257);
    riceTool = addOffStage("TW_Rice.png", 1187, 257);
    for (int k = 0; k < 3; ++k) {
        flowerTools[k] =
            addOffStage("TW_Flower" + std::to_string(k + 1) + ".png", kFlowerHomes[k].x, kFlowerHomes[k].y);
    }
    milkBowlBack = addOffStage("TW_Bowl1.png", 1191, 234);
    // The front half is raised to z 1, apart from the back half, so that the spoon and the milk
    // can sit inside the bowl.
    milkBowlFront = addOffStage("TW_Bowl2.png", 1191, 234, 1);
    spoon = addOffStage("TW_Spoon.png", 1284, 287);
    spoonMilk = Sprite::create("TW_SpoonMilk.png");
    spoonMilk->setPosition(design(48, 37));
    // The milk is a child of the spoon and moves with it until pourMilk fades it out.
    spoon->addChild(spoonMilk);
    bowlMilk = addOffStage("TW_BowlMilk.png", 1193, 217);

    closeUpLayer = Layer::create();
    // Zero scale keeps the whole close-up away until placeFlowers opens it.
    closeUpLayer->setScale(0.0f);
    addChild(closeUpLayer, 10);
    closeUpBackground = addSprite("TW_FrontBG.png", 683, 384, 0, closeUpLayer);
    closeUpPlate = addSprite("TW_FrontPlate.png", 693, 162, 0, closeUpLayer);
    const Vec2 itemSpots[3] = {{786, 161}, {604, 161}, {697, 164}};
    const Vec2 markSpots[3] = {{693, 614}, {695, 612}, {695, 648}};
    const char* markFiles[3] = {"TW_FrontObj1.png", "TW_FrontObj2.png", "TW_FrontPlateObj3.png"};
    for (int k = 0; k < 3; ++k) {
        plateItems[k] = addSprite("TW_FrontPlateObj" + std::to_string(k + 1) + ".png", itemSpots[k].x, itemSpots[k].y,
                                  0, closeUpLayer);
        toeMarks[k] = addSprite(markFiles[k], markSpots[k].x, markSpots[k].y, 0, closeUpLayer);
        toeMarks[k]->setVisible(false);
    }
    plateWater = addSprite("TW_FrontPlateWater.png", 791, 153, 0, closeUpLayer);
    plateWater->setOpacity(0);
    closeUpKalash = addSprite("TW_Kalash1.png", 988, 160, 0, closeUpLayer);
    closeUpKalash->setScale(0.6f * designScaleX, 0.6f * designScaleY);
    // Comes in tilted; step 7 turns it back to 0 before the pouring pictures start.
    closeUpKalash->setRotation(55.0f);
    closeUpKalash->setPositionX(closeUpKalash->getPositionX() + kOffStage);
    dragProxy = addSprite("dummydot.png", 0, 0, 0, closeUpLayer);
    dragProxy->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    // Stands in for the first two plate items while they are dragged, and has nothing to show
    // before that.
    dragProxy->setVisible(false);
}

// True from the first moment of the opening, before the layer has its full size.
bool ToeWashView::isCloseUpOpen() const { return closeUpLayer->getScaleX() != 0.0f; }

// --- Steps -----------------------------------------------------------------------

void ToeWashView::describeSteps() {
    StepTable& steps = stepTable();
    // Held tools ride 50 design units off the finger, so that it does not cover them.
    const Vec2 lift{0.0f, 50.0f * designScaleY};
    const StepHint toToe =
        StepHint::toolToTarget({40.0f * designScaleX, -30.0f * designScaleY}, {40.0f * designScaleX, 0.0f});
    const Vec2 down{0.0f, -30.0f * designScaleY};
    // Window units left of the design point where the milk things stop.
    auto leftOf = [this](float x, float y) { return Vec2{x * designScaleX - 90.0f, y * designScaleY}; };
    auto stageStep = [&](int step, const char* text, Sprite* tool, SuccessPlan plan) -> StepRow& {
        // Sets what steps 1 to 6 have in common; the caller then adds arrivals, a success action
        // or other tools to the returned row.
        StepRow& row = steps.add(step, text);
        row.tools = {{.id = step, .node = tool, .dragOffset = lift}};
        row.target = DropTarget::box(toeKumkum);
        row.hint = toToe;
        row.plan = plan;
        return row;
    };
    // A tool that jumps onto the toe, vanishes and shows what it put there.
    SuccessPlan put;
    // The reveal, the sound and the burst are delayed by the jump's own 0.5 s, so that they come
    // as the tool lands.
    put.motion = SuccessPlan::Motion::Jump;
    put.motionTime = 0.5f;
    put.completeDelay = 0.5f;
    put.revealDelay = 0.5f;
    put.putSoundDelay = 0.5f;
    put.burstDelay = 0.5f;

    StepRow& wash = stageStep(1, "wash the toe", kalash, SuccessPlan::own());
    wash.bringIn = {Arrival::slide(kalash, design(1142, 289))};
    wash.onSuccess = [this](const StepDrop&) {
        pourWater(kalash, 803, 416, 1);
        // The basin is full at 0.5 + 2.2 = 2.7 s, when pourWater puts the first kalash picture
        // back.
        basinWater->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(2.2f, 255)));
        particleLayer->showParticle(toeKumkum->getPosition(), false, 2.7f);
    };

    StepRow& milk = stageStep(2, "pour some mik on toe", spoon, SuccessPlan::own());
    // The bowl halves, the spoon and the milk all stop 90 units short, so they keep their places
    // relative to one another.
    milk.bringIn = {Arrival::slide(milkBowlBack, leftOf(1191, 234)), Arrival::slide(milkBowlFront, leftOf(1191, 234)),
                    Arrival::slide(spoon, leftOf(1284, 287)), Arrival::slide(bowlMilk, leftOf(1193, 217))};
    milk.onSuccess = [this](const StepDrop&) { pourMilk(); };

    StepRow& again = stageStep(3, "wash the toe again", kalash, SuccessPlan::own());
    again.bringIn = {Arrival::slide(kalash, design(1142, 289))};
    // The kalash was used up in step 1 and has to count as live again before it can be picked a
    // second time.
    again.bringIn.front().makeLive = true;
    again.onSuccess = [this](const StepDrop&) {
        pourWater(kalash, 803, 416, 3);
        // Takes away the milk of step 2 while the water runs.
        toeMilk->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(2.2f, 0)));
        particleLayer->showParticle(toeMilk->getPosition(), false, 2.8f);
    };

    SuccessPlan kumkumPlan = put;
    // Here the drop target is itself the mark to show. Rice is dropped on the same box but shows
    // another node, hence its own reveal below.
    kumkumPlan.revealTarget = true;
    StepRow& kumkum = stageStep(4, "apply kumkum on toe", kumkumTool, kumkumPlan);
    kumkum.bringIn = {Arrival::slide(tray, design(1187, 257)), Arrival::slide(kumkumTool, design(1187, 257))};
    kumkum.onSuccess = [this](const StepDrop&) { trayLeaves(); };

    StepRow& rice = stageStep(5, "put some rice", riceTool, put);
    // The tested box is still the kumkum's; only the landing point moves to the rice.
    rice.tools.front().landOn = StagePoint::of(toeRice);
    rice.tools.front().reveals = {toeRice};
    rice.bringIn = {Arrival::slide(riceTool, design(1187, 257)), Arrival::slide(tray, design(1187, 257))};
    rice.onSuccess = [this](const StepDrop&) { trayLeaves(); };

    // One drag carries all three flowers, whichever was touched; only the
    // first flower's box counts.
    StepRow& flowers = stageStep(6, "put some flowers", nullptr, SuccessPlan::own());
    // The offsets keep the bunch as it lies on the tray: the second home is (1227 - 1181, 238 -
    // 282) = (46, -44) from the first, the third (-17, -47), each with the lift added.
    const Vec2 offsets[3] = {lift,
                             {46.0f * designScaleX, -44.0f + 50.0f * designScaleY},
                             {-17.0f * designScaleX, -47.0f + 50.0f * designScaleY}};
    // stageStep has put in one tool with a null node, which must go before the three real ones are
    // added.
    flowers.tools.clear();
    flowers.bringIn = {Arrival::slide(tray, design(1187, 257))};
    for (int k = 0; k < 3; ++k) {
        StepTool tool{.id = 6,
                      .node = flowerTools[k],
                      .dragOffset = offsets[k],
                      .home = design(kFlowerHomes[k].x, kFlowerHomes[k].y)};
        tool.dropNode = flowerTools[0];
        for (int j = 0; j < 3; ++j) {
            // The touched flower is the tool itself, so only the other two are added as followers;
            // each brings its own offset and home.
            if (j != k) {
                tool.followers.push_back(
                    DragFollower{flowerTools[j], offsets[j], design(kFlowerHomes[j].x, kFlowerHomes[j].y)});
            }
        }
        flowers.tools.push_back(tool);
        flowers.bringIn.push_back(Arrival::slide(flowerTools[k], design(kFlowerHomes[k].x, kFlowerHomes[k].y)));
    }
    flowers.onSuccess = [this](const StepDrop&) { placeFlowers(6); };

    StepRow& water = steps.add(7, "add water in kumkum");
    water.tools = {{.id = 7, .node = closeUpKalash, .dragOffset = {-50.0f * designScaleX, 0.0f}}};
    water.target = DropTarget::box(plateItems[0]);
    water.hint = toToe;
    water.plan = SuccessPlan::own();
    water.bringIn = {Arrival::slide(closeUpKalash, design(988, 160))};
    water.onSuccess = [this](const StepDrop&) {
        closeUpKalash->setRotation(0.0f);
        pourWater(closeUpKalash, 850, 315, 7);
        // Full at 2.7 s together with the pouring, then down to 150 by 3.7 s, which leaves the
        // water half clear.
        plateWater->runAction(
            Sequence::create(DelayTime::create(0.5f), FadeTo::create(2.2f, 255), FadeTo::create(1.0f, 150)));
        particleLayer->showParticle(plateWater->getPosition(), false, 2.7f);
    };

    // The marks: a jump onto the toe, the mark shows, the step moves on.
    SuccessPlan mark = put;
    mark.then = SuccessPlan::Then::HideAndPark;
    mark.revealTarget = true;
    mark.completeDelay = 0.0f;
    const char* markTexts[3] = {"apply tika", "stick some rice", "put some petals"};
    for (int k = 0; k < 3; ++k) {
        // k of 0, 1 and 2 gives steps 8, 9 and 10; plate item k and toe mark k belong together.
        const int step = 8 + k;
        StepRow& row = steps.add(step, markTexts[k]);
        // The tested opacity is the mark's: it is live until it takes its drop.
        row.target = DropTarget::box(toeMarks[k]).openWhile(DropTarget::OpenWhile::Live).marks(DropTarget::Mark::Used);
        row.hint = StepHint::toolToTarget(k == 0 ? Vec2{} : down, {});
        row.plan = mark;
        StepTool tool{.id = step, .node = plateItems[k], .dragOffset = lift};
        if (k < 2) {
            // The bowl stays; a copy with its picture follows the finger and,
            // missed, waits over the bowl.
            tool.node = dragProxy;
            tool.hitNode = plateItems[k];
            tool.copy = DragCopy{.proxy = dragProxy,
                                 .picture = k == 0 ? "TW_FrontPlateObj1.png" : "TW_FrontPlateObj2.png",
                                 .atFingerOnPick = true,
                                 .parkAfterMiss = false};
        } else {
            tool.markedUsed = false;
        }
        row.tools = {tool};
    }
    // The petals end the level: their burst comes with the mark, the level's
    // 0.8 s after the drop, the popup a second after it.
    StepRow& petals = *steps.find(10);
    // Switched off, or the plan's burst would come on top of the one started below.
    petals.plan.burst = false;
    petals.onSuccess = [this](const StepDrop&) {
        Sprite* target = toeMarks[2];
        target->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, target] {
                                               particleLayer->showParticle(target->getPosition(), false, 0.0f);
                                           })));
        finishLevel(1.0f, backgroundSprite->getPosition(), 0.8f);
    };
}

void ToeWashView::trayLeaves() {
    // The half second lets the jumping tool land before the tray goes; the next step that needs
    // the tray slides it in again.
    tray->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, offRight())));
}

void ToeWashView::pourWater(Sprite* pot, float designX, float designY, int step) {
    playTimedLoop("3_Water.mp3", true, 2.7f);
    // The pot arrives at 0.3 s, pours with the third picture from 0.5 to 2.5 s, has its first
    // picture back at 2.7 s as the sound ends, and is gone at 3.2 s, when the step completes.
    // Ending on the first picture matters because the same kalash returns in step 3.
    pot->runAction(Sequence::create(MoveTo::create(0.3f, design(designX, designY)), picture(pot, "TW_Kalash2.png"),
                                    DelayTime::create(0.2f), picture(pot, "TW_Kalash3.png"), DelayTime::create(2.0f),
                                    picture(pot, "TW_Kalash2.png"), DelayTime::create(0.2f),
                                    picture(pot, "TW_Kalash1.png"), MoveBy::create(0.5f, offRight()),
                                    CallFunc::create([this, step] { completeStep(step); })));
}

void ToeWashView::pourMilk() {
    playTimedLoop("3_Water.mp3", true, 2.8f);
    // The spoon stays over the toe from 0.3 to 2.3 s and is back at the bowl at 2.8 s. The return
    // point repeats leftOf(1284, 287) from describeSteps, so the two must change together.
    spoon->runAction(Sequence::create(MoveTo::create(0.3f, design(843, 261)), DelayTime::create(2.0f),
                                      MoveTo::create(0.5f, Vec2{1284.0f * designScaleX - 90.0f, 287.0f * designScaleY}),
                                      MoveBy::create(0.5f, offRight()), CallFunc::create([this] { completeStep(2); })));
    // Starts when the spoon is back, at 0.3 + 2.0 + 0.5 = 2.8 s, and uses the same offset and
    // time, so bowl and spoon leave side by side.
    for (Sprite* bowl : {milkBowlBack, milkBowlFront, bowlMilk}) {
        bowl->runAction(Sequence::create(DelayTime::create(2.8f), MoveBy::create(0.5f, offRight())));
    }
    // The spoon empties over the same two seconds in which the milk appears on the toe.
    spoonMilk->runAction(Sequence::create(DelayTime::create(0.8f), FadeTo::create(2.0f, 0)));
    toeMilk->runAction(Sequence::create(DelayTime::create(0.8f), FadeTo::create(2.0f, 255)));
    particleLayer->showParticle(toeMilk->getPosition(), false, 2.8f);
}

void ToeWashView::placeFlowers(int step) {
    for (int k = 0; k < 3; ++k) {
        // Just under full opacity, which marks the flower as used without a visible change.
        flowerTools[k]->setOpacity(250);
        auto* land = JumpTo::create(0.5f, toeFlowers[k]->getPosition(), kJumpHeight, 1);
        // Scaling in no time hides the tool as it lands, at the moment the toe's own flower is
        // shown.
        auto* vanish = ScaleTo::create(0.0f, 0.0f);
        // All three flowers jump alike, but one alone completes the step and another alone plays
        // the sound, so neither happens three times.
        if (k == 0) {
            flowerTools[k]->runAction(Sequence::create(land, vanish, DelayTime::create(0.5f),
                                                       CallFunc::create([this, step] { completeStep(step); })));
        } else if (k == 1) {
            flowerTools[k]->runAction(Sequence::create(land, vanish, CallFunc::create([this] { putSound(); })));
        } else {
            flowerTools[k]->runAction(Sequence::create(land, vanish));
        }
        toeFlowers[k]->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    }
    trayLeaves();
    particleLayer->showParticle(toeKumkum->getPosition(), false, 0.5f);
    // Opens at 1.0 s, just when the first flower's chain (0.5 s jump, 0.5 s wait) completes the
    // step, so the kalash of step 7 slides in while the close-up grows.
    closeUpLayer->runAction(
        Sequence::create(DelayTime::create(1.0f), EaseBackOut::create(ScaleTo::create(0.3f, 1.0f))));
}
