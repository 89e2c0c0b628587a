// The 28 steps of mohanthal as rows: what each entry slides in and where it
// puts the marker, what the hint pass moves first, the tool each step picks
// (its probe, its z-order while held, where a release sends it), the hint,
// and the success of each step with the time it moves on.

#include <string>

#include "activities/cooking/CookingKit.h"
#include "activities/sweets/CakeStage.h"
#include "activities/sweets/Mohanthalview.h"
#include "activities/sweets/SyrupPan.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

using Gesture = StepRow::Gesture;

// The spatula's tip stands this far above the finger.
constexpr Vec2 kSpatulaTip{0, -116};
// More moves than any stir needs, for a finger that plays one out.
constexpr int kStirMoves = 260;

}  // namespace

// The rows take the sprite pointers by value, so the stage must already be built when this runs.
// The four parts add the rows in playing order, and each row is filled in before the next one is
// added. The tools share a convention: a sprite at opacity 255 can be picked, while 254 looks the
// same but is refused. That is why success handlers set 254 and a later entry sets 255 again.
void Mohanthalview::describeSteps() {
    describeBatterSteps();
    describeRoastingSteps();
    describeSyrupSteps();
    describeTraySteps();
}

// The defaults suit a tool dropped on the marker's box and sent back to `home` after a miss.
// Callers override what differs through the returned row. The plan is the step's own, so the
// success handler has to reach completeStep with this step's number itself.
StepRow& Mohanthalview::dragRow(int step, const char* text, Sprite* tool, Vec2 home) {
    StepRow& row = stepTable().add(step, text);
    row.tools = {{.id = step, .node = tool, .home = home, .markedUsed = false}};
    row.target = DropTarget::box(dropMarker);
    row.plan = SuccessPlan::own();
    return row;
}

// A stir has no drop to wait for: the caller's onDrag handler counts or fades on each move and
// ends the step through endPanStir. Those handlers finish after 251 to 256 moves over the food, or
// 128 for the tray, so 260 lies beyond all of them. `heldZ` must exceed the z of the stirred
// layers: 5 is enough while the pan's food is at 0, but the syrup at 7 needs 9.
StepRow& Mohanthalview::stirRow(int step, const char* text, int heldZ) {
    StepRow& row = stepTable().add(step, text);
    row.gesture = Gesture::Rub;
    row.tools = {{.id = step,
                  .node = panSpoon,
                  .useProbe = true,
                  .probeOffset = kSpatulaTip,
                  .home = design(kPanSpoonHome.x, kPanSpoonHome.y),
                  .heldZ = heldZ,
                  .markedUsed = false}};
    row.rubMoves = kStirMoves;
    row.plan = SuccessPlan::own();
    row.hint = StepHint::oneWay(StagePoint::at(design(kPanSpoonHome.x, kPanSpoonHome.y)), StagePoint::of(pan));
    return row;
}

// The direction is kept per step in `switchWays_`, where onStepTouchBegan looks it up to turn away
// a tap that would not change the stove. A switch step without an entry there would skip that
// test.
StepRow& Mohanthalview::switchRow(int step, const char* text, bool turnsOn) {
    switchWays_[step] = turnsOn;
    StepRow& row = stepTable().add(step, text);
    row.gesture = Gesture::Tap;
    // Neither its opacity nor an idle background is asked; its state is.
    row.tools = {{.id = step,
                  .node = stoveSwitch,
                  .needsLive = false,
                  .markedUsed = false,
                  .waitsForIdle = false,
                  .pickSound = std::string{}}};
    row.plan = SuccessPlan::own();
    // Direction and step number are captured by value because the handler runs long after this
    // call has returned.
    row.onSuccess = [this, turnsOn, step](const StepDrop&) { switchStove(turnsOn, step); };
    row.hint = StepHint::round(StagePoint::of(stoveSwitch));
    return row;
}

// --- 1-6: the batter, whisked and strained onto the dish -----------------------------

void Mohanthalview::describeBatterSteps() {
    // These helpers compute their points once, while the rows are described, so the design scale
    // must be settled by then. The marker is different: it is passed as a node, since later steps
    // keep moving it.
    auto at = [this](Vec2 p) { return StagePoint::at(design(p.x, p.y)); };
    auto home = [this](Vec2 p) { return design(p.x, p.y); };
    auto slide = [this](Node* node, Vec2 to, float delay) {
        return Arrival::slide(node, design(to.x, to.y), 0.5f, delay);
    };
    const StagePoint marker = StagePoint::of(dropMarker);

    StepRow& flour = dragRow(1, "Add besan flour into bowl", flourSpoon, home(kSpoonHome));
    flour.tools[0].useProbe = true;
    flour.tools[0].probeOffset = {-50, -40};
    // This smaller probe box applies to the probe steps up to 14, because the next change of scale
    // in these rows comes when the sugar spoon is picked. A larger value here would make all those
    // drops easier to hit.
    flour.onEntry = [this] { tipProbe->setScale(0.3f); };
    // The spoon's own sequence ends the step at 0.5 + 0.3 = 0.8 s, while the flour in the bowl
    // grows from 0.5 to 1.0 s. With the 0.2 s of `nextDelay`, the next step enters just as the
    // flour has reached full size.
    flour.onSuccess = [this](const StepDrop&) {
        cake::after(dropMarker, 0.5f, [] { AudioEngine::instance().playEffect("add flour.mp3"); });
        flourInBowl->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, 1.0f)));
        flourSpoon->runAction(
            Sequence::create(MoveBy::create(0.5f, Vec2{0.0f, -10.0f}), FadeOut::create(0.3f), CallFunc::create([this] {
                                 flourBowl->setVisible(false);
                                 burst(mixingBowlBack, 0.2f);
                                 completeStep(1);
                             })));
        holdGate(0.5f);
    };
    flour.hint = StepHint::oneWay(at(kSpoonHome), marker);
    flour.nextDelay = 0.2f;

    StepRow& milk = dragRow(2, "Add milk into bowl", milkJug, home(kMilkJugHome));
    milk.tools[0].useProbe = true;
    milk.tools[0].probeOffset = {-50, -40};
    // The pour is shared with step 11, and the number passed here both selects the picture and
    // names the step to complete.
    milk.onSuccess = [this](const StepDrop&) { pourMilk(milkInBowl, design(kMilkJugPourPos.x, kMilkJugPourPos.y), 2); };
    milk.bringIn = {slide(milkJug, kMilkJugHome, 0.5f)};
    milk.hint = StepHint::oneWay(at(kMilkJugHome), marker);
    milk.nextDelay = 0.2f;

    StepRow& oil = dragRow(3, "Add oil", oilBottle, home(kOilBottleHome));
    // The drop is tested against a fixed rectangle instead of the marker's box, so moving
    // `dropMarker` would shift only the hint of this step, not its target.
    oil.target = DropTarget::rect(575, 343, 200, 115);
    oil.onSuccess = [this](const StepDrop&) {
        kit::OilPourValues values;
        values.bottleHome = kOilBottleHome;
        values.pourPoint = {526, 541};
        values.streamAt = {669, 477};
        values.growsTo = 0.7f;
        values.growTime = 2.5f;
        values.burstAt = Vec2{702, 310};
        kit::pourOil(*this, {oilBottle, oilInBowl, oilStream}, values, 3.3f, kit::PourAdvance::Gate,
                     [this] { completeStep(3); });
    };
    oil.bringIn = {slide(oilBottle, kOilBottleHome, 0.5f)};
    oil.hint = StepHint::oneWay(at(kOilBottleHome), marker);

    // This row is written out because stirRow is bound to the spatula and the pan. The whisk works
    // over the oil in the bowl, and whiskMove ends the step on the 251st move that counts.
    StepRow& whisking = stepTable().add(4, "stir the mixture");
    whisking.gesture = Gesture::Rub;
    whisking.tools = {{.id = 4,
                       .node = whisk,
                       .useProbe = true,
                       .probeOffset = {40, -100},
                       .home = home(kWhiskHome),
                       .markedUsed = false}};
    whisking.rubOver = oilInBowl;
    whisking.rubMoves = kStirMoves;
    whisking.plan = SuccessPlan::own();
    whisking.onDrag = [this](const Vec2&) { whiskMove(); };
    whisking.bringIn = {slide(whisk, kWhiskHome, 0.5f)};
    whisking.hint = StepHint::oneWay(at(kWhiskHome), marker);

    StepRow& tilt = dragRow(5, "add mixture in stainer", mixingBowlBack, {});
    // dragRow stores the `{}` it was given as a real point, the origin. Resetting it leaves the
    // bowl without a home, and the miss handler below returns all three parts instead.
    tilt.tools[0].home.reset();
    tilt.tools[0].useProbe = true;
    tilt.tools[0].heldZ = 5;
    tilt.tools[0].followers = {{.node = mixingBowlFront}, {.node = batterInBowl}};
    // The batter has to stay between the two halves of the bowl. The back is held at z 5, so the
    // batter goes to 6 and the front to 7. With their resting values of 4 and 5, the batter would
    // be drawn behind the lifted back.
    tilt.onPick = [this](const StepTool&) {
        batterInBowl->setLocalZOrder(6);
        mixingBowlFront->setLocalZOrder(7);
    };
    tilt.onSuccess = [this](const StepDrop&) { tiltBowl(); };
    // The bowl, its front and the batter go back together, after a wait.
    tilt.missStays = true;
    // All three parts get the same target and timing, since no common parent keeps them together.
    // `toolStartPos` is read at the miss, when it still holds the place of this pick.
    tilt.onMiss = [this](const StepDrop&) {
        for (Sprite* part : {mixingBowlBack, mixingBowlFront, batterInBowl}) {
            part->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, toolStartPos)));
        }
    };
    tilt.onEntry = [this] {
        // Equal waits and equal relative moves keep the bowl and its batter aligned on the way to
        // the left. At design scale 1 the bowl goes from x = 702 to 252, next to the 254 where the
        // hint starts.
        for (Sprite* part : {mixingBowlBack, mixingBowlFront, batterInBowl}) {
            std::vector<FiniteTimeAction*> aside{DelayTime::create(0.4f), MoveBy::create(0.5f, Vec2{-450.0f, 0.0f})};
            if (part == batterInBowl) {
                aside.push_back(CallFunc::create([this] { batterInBowl->setOpacity(255); }));
            }
            part->runAction(Sequence::create(aside));
        }
    };
    tilt.bringIn = {slide(dish, kDishHome, 0.9f), slide(stainer, kStainerHome, 0.9f)};
    // The marker is both the hint's goal and the drop box. It moves only with the hint pass, so
    // until then the box stands where an earlier step left it.
    tilt.onHint = [this] { markerAt({501, 546}); };
    tilt.hint = StepHint::oneWay(at({254, 298}), marker);

    StepRow& strainIt = stepTable().add(6, "stain the mixture");
    strainIt.gesture = Gesture::Tap;
    strainIt.tools = {{.id = 6, .node = stainer, .markedUsed = false}};
    strainIt.plan = SuccessPlan::own();
    strainIt.onSuccess = [this](const StepDrop&) { strain(); };
    strainIt.hint = StepHint::round(StagePoint::of(stainerContent));
}

// --- 7-14: roasting in ghee, the milk, and back onto the dish ---------------------------

void Mohanthalview::describeRoastingSteps() {
    auto at = [this](Vec2 p) { return StagePoint::at(design(p.x, p.y)); };
    auto home = [this](Vec2 p) { return design(p.x, p.y); };
    auto slide = [this](Node* node, Vec2 to, float delay) {
        return Arrival::slide(node, design(to.x, to.y), 0.5f, delay);
    };
    const StagePoint marker = StagePoint::of(dropMarker);

    StepRow& ghee = dragRow(7, "add ghee in pan", gheeSpoon, home(kGheeSpoonHome));
    // As with the oil, the target is a fixed rectangle. The marker moved in onHint only guides the
    // hint.
    ghee.target = DropTarget::rect(575, 343, 200, 115);
    ghee.tools[0].heldZ = 5;
    ghee.missStays = true;
    ghee.onMiss = [this](const StepDrop&) {
        gheeSpoon->runAction(Sequence::create(DelayTime::create(0.5f),
                                              MoveTo::create(0.5f, design(kGheeSpoonHome.x, kGheeSpoonHome.y))));
    };
    ghee.onSuccess = [this](const StepDrop&) { pourGhee(); };
    // Clears the middle for the stove: the dish and its content reach dishAside at 0.2 + 0.5 = 0.7
    // s, which is when the arrivals below begin. Opacity 255 on the dish also makes it pickable
    // for step 9.
    ghee.onEntry = [this] {
        stainer->runAction(
            Sequence::create(DelayTime::create(0.4f), MoveBy::create(0.5f, Vec2{cake::kOffStage, 0.0f})));
        for (Sprite* part : {dish, dishContent}) {
            part->setOpacity(255);
            part->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.5f, dishAside())));
        }
    };
    ghee.bringIn = {slide(gasStove, kStoveHome, 0.7f), slide(pan, kPanFirstHome, 0.7f),
                    slide(gheeBowl, kGheeBowlHome, 0.7f), slide(gheeSpoon, kGheeSpoonHome, 0.7f)};
    ghee.onHint = [this] { markerAt({675, 395}); };
    ghee.hint = StepHint::oneWay(at(kGheeSpoonHome), marker);

    StepRow& on = switchRow(8, "Turn on stove button", true);
    on.onHint = [this] { markerAt({501, 546}); };

    StepRow& besan = dragRow(9, "Add besan into the pan", dish, dishAside());
    besan.tools[0].useProbe = true;
    besan.tools[0].heldZ = 5;
    // Unlike the bowl in step 5, dish and content both have a home, the same point, so a miss can
    // return them without a handler of their own.
    besan.tools[0].followers = {{.node = dishContent, .home = dishAside()}};
    besan.onPick = [this](const StepTool&) { dishContent->setLocalZOrder(6); };
    // A null picture leaves the pan's mixture with the texture it already has. Step 20 uses the
    // same pour but passes a picture.
    besan.onSuccess = [this](const StepDrop&) { pourDish("put.mp3", 0.7f, nullptr, 9); };
    besan.onHint = [this] { markerAt({666, 500}); };
    besan.hint = StepHint::oneWay(at({250, 299}), StagePoint::of(pan));

    StepRow& roast = stirRow(10, "bake besan into ghee", 5);
    roast.rubOver = panMixture;
    roast.onDrag = [this](const Vec2&) { roastMove(); };
    roast.bringIn = {slide(panSpoon, kPanSpoonHome, 0.3f)};

    StepRow& milk = dragRow(11, "Add milk into bowl;", milkJug, home(kMilkJugHome));
    milk.tools[0].useProbe = true;
    milk.tools[0].probeOffset = {-50, -40};
    // The pan is poured into from 50 units higher than the bowl in step 2. For any step but 2,
    // pourMilk also switches the layer to the pan's milk picture once the jug arrives.
    milk.onSuccess = [this](const StepDrop&) {
        milkInPan->setTexture("MT_Milkinbowl.png");
        pourMilk(milkInPan, design(kMilkJugPourPos.x, kMilkJugPourPos.y) + Vec2{0.0f, 50.0f}, 11);
    };
    // The jug left the stage in step 2 showing its pouring picture. It gets the upright one back
    // and is placed off stage again, so that the slide below has a way to travel.
    milk.onEntry = [this] {
        markerAt({810, 420});
        milkJug->setTexture("MT_Milkjug1.png");
        milkJug->setPosition(design(kMilkJugHome.x, kMilkJugHome.y) + Vec2{cake::kOffStage, 0.0f});
    };
    milk.bringIn = {slide(milkJug, kMilkJugHome, 0.5f)};
    milk.hint = StepHint::oneWay(at(kMilkJugHome), StagePoint::of(pan));
    milk.nextDelay = 0.2f;

    StepRow& milkStir = stirRow(12, "stir milk into pan", 5);
    milkStir.rubOver = panMixture;
    milkStir.onDrag = [this](const Vec2&) { milkStirMove(); };
    // endPanStir left the spatula at 254 after the roast. Without this it could not be picked
    // again.
    milkStir.onEntry = [this] { panSpoon->setOpacity(255); };
    // The roast left the finished tag on `panMixture`, and milkStirMove ignores moves while that
    // tag stands. Clearing it here means that stirring takes effect only from the hint pass on.
    milkStir.onHint = [this] { panMixture->setTag(0); };

    // Turning the stove off also ends the stirring sound, which step 12 leaves playing on purpose.
    switchRow(13, "Turn off stove button", false);

    StepRow& toDish = dragRow(14, "Take pan mixture into dish", pan, home(kPanLaterHome));
    toDish.onSuccess = [this](const StepDrop&) {
        pourPan("put.mp3", 0.7f, design(kPanLaterHome.x, kPanLaterHome.y), dishAside(), 14);
    };
    toDish.onEntry = [this] {
        // With this anchor the pan's position names its upper left corner, and the pan turns about
        // that corner. `kPanLaterHome` and the pour point are therefore corner points and do not
        // fit a centred pan.
        pan->setAnchorPoint(Vec2{0.0f, 1.0f});
        pan->setTexture("MT_Pan2.png");
        pan->setPosition(design(kPanLaterHome.x, kPanLaterHome.y));
        // Step 9 sent the dish off stage, so it is placed to the left and comes in from there,
        // arriving at 0.7 s together with its content.
        dish->setPosition(design(kDishHome.x, kDishHome.y) + Vec2{-cake::kOffStage, 0.0f});
        dish->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.5f, dishAside())));
        dropMarker->setPosition(dishAside() + Vec2{0.0f, 100.0f});
        panMixture->setLocalZOrder(8);
        panMixture->setOpacity(255);
        panMixture->setTexture("MT_BackedBesan1.png");
        panMixture->setPosition(design(283, 506));
        // The mixture waits hidden where the pan will be poured out. pourPan shows it one second
        // into the pour and slides it to the dish.
        panMixture->setVisible(false);
        dishContent->setTexture("MT_BackedBesanspread.png");
        dishContent->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.5f, dishAside())));
        dishContent->setOpacity(255);
        // Scale 0 hides the new content although its opacity is already 255, so it can travel with
        // the dish unseen. pourPan later grows it to 1.
        dishContent->setScale(0.0f);
    };
    toDish.hint = StepHint::oneWay(StagePoint::of(pan), StagePoint::at(dishAside()));
}

// --- 15-22: the syrup, coloured, and the besan mixed back in --------------------------------

void Mohanthalview::describeSyrupSteps() {
    auto at = [this](Vec2 p) { return StagePoint::at(design(p.x, p.y)); };
    auto home = [this](Vec2 p) { return design(p.x, p.y); };
    auto slide = [this](Node* node, Vec2 to, float delay) {
        return Arrival::slide(node, design(to.x, to.y), 0.5f, delay);
    };
    const StagePoint marker = StagePoint::of(dropMarker);

    StepRow& sugar = dragRow(15, "Add some sugar into pan", sugarSpoon, sugarSpoonHome());
    sugar.tools[0].useProbe = true;
    sugar.tools[0].probeOffset = {-69, -58};
    sugar.tools[0].heldZ = 15;
    // The probe keeps this scale from here on.
    sugar.onPick = [this](const StepTool&) { tipProbe->setScale(0.5f); };
    sugar.onSuccess = [this](const StepDrop&) {
        sweets::spoonSugar(*this, sugarSpoon, sugarInSpoon, sugarInPan, kSugarPourPos, [this] { completeStep(15); });
    };
    // The marker sits 70 below the point where the sugar is poured. The water row does not move
    // it, so the jug of step 16 is dropped on this same box.
    sugar.onEntry = [this] { dropMarker->setPosition(design(kSugarPourPos.x, kSugarPourPos.y) + Vec2{0.0f, -70.0f}); };
    sugar.bringIn = {Arrival::slide(sugarBowl, sugarBowlHome(), 0.5f, 1.1f),
                     Arrival::slide(sugarSpoon, sugarSpoonHome(), 0.5f, 1.1f)};
    sugar.hint = StepHint::oneWay(StagePoint::at(sugarSpoonHome()), marker);

    StepRow& water = dragRow(16, "Add water", waterJug, home(kWaterJugHome));
    water.tools[0].heldZ = 15;
    water.tools[0].waitsForIdle = false;
    water.onSuccess = [this](const StepDrop&) {
        sweets::pourWater(*this, waterJug, waterInPan, kWaterJugPourPos, [this] { completeStep(16); });
    };
    water.onEntry = [this] {
        sugarBowl->runAction(MoveTo::create(0.5f, sugarBowlHome() + Vec2{cake::kOffStage, 0.0f}));
    };
    water.bringIn = {slide(waterJug, kWaterJugHome, 0.5f)};
    water.hint = StepHint::oneWay(at(kWaterJugHome), marker);
    // Step 17 comes with the water; its entry 2 s after the drop.
    water.nextDelay = 1.5f;

    // The spatula is held at 9 because sugar, water and syrup lie at z 7. The 5 used for the roast
    // would put it underneath them.
    StepRow& syrup = stirRow(17, "stir sugar and water", 9);
    syrup.rubOver = sugarInPan;
    syrup.onDrag = [this](const Vec2&) { syrupStirMove(); };
    syrup.onEntry = [this] { panSpoon->setOpacity(255); };
    syrup.hint = StepHint::oneWay(at(kPanSpoonHome), StagePoint::of(syrupInPan));

    switchRow(18, "Turn on stove button", true);

    StepRow& colour = dragRow(19, "add food color in mixture", foodColourBottle, home(kFoodColourHome));
    colour.tools[0].useProbe = true;
    colour.tools[0].heldZ = 9;
    colour.onSuccess = [this](const StepDrop&) { colourSyrup(); };
    colour.onEntry = [this] { markerAt({755, 490}); };
    colour.bringIn = {slide(foodColourBottle, kFoodColourHome, 0.5f)};
    colour.hint = StepHint::oneWay(at(kFoodColourHome), marker);

    StepRow& mix = dragRow(20, "add baked besan into food color", dish, {});
    mix.tools[0].home.reset();
    mix.tools[0].useProbe = true;
    mix.tools[0].heldZ = 8;
    mix.tools[0].followers = {{.node = dishContent}};
    mix.onPick = [this](const StepTool&) { dishContent->setLocalZOrder(8); };
    mix.onSuccess = [this](const StepDrop&) { pourDish("creamput.mp3", 0.9f, "MT_BackedBesan1.png", 20); };
    // Both go back to where the dish was picked.
    mix.missStays = true;
    // Without homes in this row, both parts return to the one point kept from the pick, and
    // `toolStartPos` is copied into each move at once.
    mix.onMiss = [this](const StepDrop&) {
        for (Sprite* part : {dish, dishContent}) {
            part->runAction(MoveTo::create(0.5f, toolStartPos));
        }
    };
    // pourDish left the dish at 254 in step 9, so it has to be made pickable again. The mixture
    // must be back over the pan before the drop, because pourDish reads its position as the goal
    // of the falling content, and step 14 left it at the dish.
    mix.onEntry = [this] {
        dish->setOpacity(255);
        dishContent->setOpacity(255);
        panMixture->setPosition(design(700, 375));
    };
    mix.hint = StepHint::oneWay(StagePoint::of(dish), marker);

    StepRow& mixStir = stirRow(21, "stir the mixture", 9);
    mixStir.rubOver = panMixture;
    mixStir.onDrag = [this](const Vec2&) { mixStirMove(); };
    mixStir.onEntry = [this] {
        panSpoon->setOpacity(255);
        panMixture->setPosition(design(700, 375));
    };
    mixStir.hint = StepHint::oneWay(at(kPanSpoonHome), StagePoint::of(panMixture));

    switchRow(22, "turn off the stove button", false);
}

// --- 23-28: the tray, the clock, the cut, the serving and the end --------------------------

void Mohanthalview::describeTraySteps() {
    auto at = [this](Vec2 p) { return StagePoint::at(design(p.x, p.y)); };
    auto home = [this](Vec2 p) { return design(p.x, p.y); };
    auto slide = [this](Node* node, Vec2 to, float delay) {
        return Arrival::slide(node, design(to.x, to.y), 0.5f, delay);
    };
    const StagePoint marker = StagePoint::of(dropMarker);

    StepRow& toTray = dragRow(23, "take mixture into tray", pan, home(kPanLaterHome));
    // The pan leaves to the right of wherever it was dropped, while in step 14 it goes back to its
    // home. It is not needed after this pour.
    toTray.onSuccess = [this](const StepDrop&) {
        pourPan("creamput.mp3", 0.9f, pan->getPosition() + Vec2{2 * cake::kOffStage, 0.0f},
                design(kTrayMixturePos.x, kTrayMixturePos.y), 23);
    };
    toTray.onEntry = [this] {
        pan->setAnchorPoint(Vec2{0.0f, 1.0f});
        pan->setTexture("MT_Pan2.png");
        // The pour of step 14 left the pan at 254, which would refuse this drag.
        pan->setOpacity(255);
        panMixture->setLocalZOrder(8);
        panMixture->setOpacity(255);
        panMixture->setPosition(design(283, 506));
        panMixture->setVisible(false);
        dropMarker->setPosition(design(kTrayHome.x, kTrayHome.y) + Vec2{0.0f, 100.0f});
    };
    toTray.bringIn = {slide(tray, kTrayHome, 0.3f)};
    toTray.hint = StepHint::oneWay(StagePoint::of(pan), StagePoint::at(design(kTrayHome.x, kTrayHome.y) + Vec2{0, 50}));

    StepRow& spread = stirRow(24, "spread the mixture into tray", 9);
    spread.rubOver = panMixture;
    spread.onDrag = [this](const Vec2&) { spreadMove(); };
    // The spatula reaches 255, and with it becomes pickable, only after one second. By then the
    // pan, which still moves for about a quarter of a second when step 23 completes, is out of the
    // way.
    spread.onEntry = [this] {
        panSpoon->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.5f, 255)));
    };
    spread.hint = StepHint::oneWay(at(kPanSpoonHome), at(kTrayHome));

    // No tool and no touch belong to this step: its entry starts the clock, and the clock's last
    // callback completes it.
    StepRow& dry = stepTable().add(25, "Dry the mixture");
    dry.gesture = Gesture::Own;
    dry.onEntry = [this] { runClock(); };

    StepRow& cutIt = dragRow(kCutStep, "Cut the pieces", cutter, {});
    cutIt.tools[0].home.reset();
    cutIt.tools[0].useProbe = true;
    cutIt.tools[0].probeOffset = {0, -144};
    cutIt.tools[0].heldZ = 10;
    cutIt.onPick = [this](const StepTool&) { panSpoon->setLocalZOrder(10); };
    cutIt.onSuccess = [this](const StepDrop&) { cut(); };
    // Only the long lines appear on entry. cut() shows the crossing ones once the long cuts are
    // done.
    cutIt.onEntry = [this] {
        for (Sprite* line : cutLines) {
            line->setVisible(true);
        }
        markerAt({77, 361});
    };
    cutIt.bringIn = {slide(cutter, kCutterHome, 0.2f)};
    cutIt.hint = StepHint::oneWay(at(kCutterHome), marker);

    StepRow& serving = dragRow(kServeStep, "", panSpoon, home(kServeHome));
    serving.tools[0].useProbe = true;
    serving.tools[0].probeOffset = kSpatulaTip;
    serving.tools[0].heldZ = 11;
    // One step takes several drops here. serve() counts them in `cutCount` and completes the step
    // only at the last one, so onPick and onMiss have to work from that count.
    serving.placements = kPieces;
    // Lifted: the tray shows one piece fewer, and the next piece is ready.
    serving.onPick = [this](const StepTool&) {
        pieceOnSpoon->setVisible(true);
        // `cutCount` is the number of pieces already served. On the second pick it is 1: the tray
        // goes to its third picture and `pieces[1]` gets opacity 255, which is what readyPiece
        // looks for. `pieces[0]` was built ready. On the third pick nothing remains on the tray,
        // so it is hidden.
        switch (cutCount) {
            case 0: trayMixture->setTexture("MT_tray_Mohanthal_2.png"); break;
            case 1:
                trayMixture->setTexture("MT_tray_Mohanthal_3.png");
                pieces[1]->setOpacity(255);
                break;
            default:
                trayMixture->setVisible(false);
                pieces[2]->setOpacity(255);
                break;
        }
    };
    serving.onSuccess = [this](const StepDrop&) { serve(); };
    serving.onMiss = [this](const StepDrop&) { putPieceBack(); };
    // The spreading step sent the spatula off to the right, so it travels back to the serving
    // place before it is used.
    serving.onEntry = [this] {
        panSpoon->setOpacity(255);
        markerAt({693, 305});
        panSpoon->setLocalZOrder(9);
        panSpoon->runAction(
            Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.5f, design(kServeHome.x, kServeHome.y))));
    };
    serving.bringIn = {slide(dish, kDishHome, 0.2f)};
    serving.hint = StepHint::oneWay(at(kServeHome), StagePoint::of(dish));

    StepRow& end = stepTable().add(kLastStep, "");
    end.gesture = Gesture::Own;
    end.onEntry = [this] {
        // The 0.6 s match the leaving moves, 0.1 s of waiting and 0.5 s of travel, so the level
        // finishes when tray and spatula have gone.
        finishLevel(0.6f);
        const Vec2 away = design(kTrayHome.x, kTrayHome.y) + Vec2{-1.5f * cake::kOffStage, 0.0f};
        for (Sprite* leaving : {tray, panSpoon}) {
            leaving->runAction(Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.5f, away)));
        }
    };
}
