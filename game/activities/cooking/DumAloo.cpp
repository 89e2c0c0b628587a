/*
 * Builds the sprites of a cooking stage and describes its steps from 23 on: boiling potatoes in a
 * cooker, peeling, spicing, frying, adding gravy, stirring and serving. buildStage() has to run
 * before describeSteps(), because the step rows copy sprite pointers and arrays that must already
 * be filled. Each row names its tool, target, hint and arrivals, and its callbacks later play the
 * animations and finish the step. Progress is kept largely in the sprites themselves: opacity 255
 * against kUsed, visibility and running actions are what pickAllowed() and the peeling code read.
 * The touch overrides call the HandiDish version first, apart from the check for an open clock,
 * and then add what this dish needs.
 */
#include "activities/cooking/DumAloo.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

using Places = std::array<Vec2, DumAloo::kPotatoes>;

// In the side bowl's own space.
constexpr Places kRawPotatoes{
    {{113, 45}, {149, 45}, {198, 48}, {198, 84}, {150, 86}, {83, 70}, {56, 88}, {103, 102}, {233, 81}, {234, 104}}};
// Stage design coordinates. Entry i is both where cooker potato i lies and where the i-th falling
// potato lands in potatoesIntoCooker(), so the two stay in register.
constexpr Places kCookerPotatoes{{{635, 433},
                                  {671, 437},
                                  {703, 432},
                                  {734, 430},
                                  {727, 403},
                                  {697, 424},
                                  {670, 426},
                                  {626, 422},
                                  {632, 388},
                                  {672, 384}}};
// Stage design coordinates on the wooden board at its resting place (635, 274). Index i is shared
// with the peels, which are children of these potatoes.
constexpr Places kBoardPotatoes{{{568, 316},
                                 {619, 274},
                                 {658, 328},
                                 {552, 245},
                                 {673, 241},
                                 {676, 288},
                                 {611, 233},
                                 {611, 310},
                                 {559, 280},
                                 {717, 229}}};
// Board potatoes lie at a whole number of degrees, both ends in.
constexpr int kBoardTilt = 20;

// One picture laid over a heap of potatoes. The same table serves the bowl and the pan, because
// both parents use the same potato picture and so share one local space.
struct Spread {
    const char* file;
    Vec2 at;
};

// The spices and the salt over the potatoes, in the potatoes' own space.
constexpr std::array<Spread, HandiDish::kSpices> kSpreads{{{"DA_JeeraSpread.png", {109, 35}},
                                                           {"DA_DanajiruSpread.png", {97, 26}},
                                                           {"DA_ChilliSpread.png", {106, 36}},
                                                           {"DA_GaramMasalaSpread.png", {116, 50}}}};
constexpr Spread kSaltSpread{"DA_Salt.png", {164, 77}};

// Stage coordinates around kBowlPoint, in the order of groundSpices(): heap i takes the picture of
// spice i.
constexpr std::array<Vec2, HandiDish::kSpices> kPotatoHeaps{{{247, 290}, {248, 319}, {289, 301}, {210, 298}}};

// A leaf that drops onto the served bowl. Here x equals served.x, so each one falls straight down
// from above the stage.
struct Garnish {
    const char* file;
    float x;
    Vec2 served;
    // Seconds from the drop of the serving step to the start of the fall. With 5.0, 5.2 and 5.4
    // and a fall of 0.5 s, the leaves land at 5.5, 5.7 and 5.9 s.
    float after;
};

constexpr std::array<Garnish, 3> kGarnish{{{"VDH_Leaf.png", 665, {665, 356}, 5.0f},
                                           {"DA_Coriander.png", 691, {691, 362}, 5.2f},
                                           {"DA_Leave2.png", 703, {703, 358}, 5.4f}}};

// Where the cooker stands, and the point its hints go to.
constexpr Vec2 kCooker{681, 388};
// 67 design units above the cooker's centre (455 - 388), so hints point at the opening and not at
// the body.
constexpr Vec2 kCookerMouth{681, 455};
// Rest place of the cover beside the cooker. The cover arrives here in step 23 and lands here
// again when step 28 takes it off.
constexpr Vec2 kCoverAside{362, 236};
constexpr Vec2 kKnifeHome{915, 221};
// The bowl the potatoes are spiced in.
constexpr Vec2 kBowlPoint{239, 293};
// Beyond the left edge; both spoons get this as their home.
constexpr Vec2 kSpoonAway{-490, 343};

// A used piece: it cannot be taken again.
constexpr int kUsed = 250;

// A piece that jumps onto what takes it and hides; `shown` shows 0.5 s
// later with a burst there.
SuccessPlan jumpInto(StagePoint burstAt, std::vector<Node*> shown, std::optional<float> putSound = std::nullopt) {
    // The motion, the reveal and the burst share the same 0.5 s, so the new picture appears at the
    // moment the moving piece hides. Change one and the others must follow, or there is a gap or a
    // double picture.
    SuccessPlan plan;
    plan.motion = SuccessPlan::Motion::Jump;
    plan.motionTime = 0.5f;
    plan.then = SuccessPlan::Then::Hide;
    plan.reveals = std::move(shown);
    plan.revealDelay = 0.5f;
    // Only the step that puts the potatoes into the pan passes a delay, 0.5 s, which is the moment
    // of landing; the other callers leave it empty.
    plan.putSoundDelay = putSound;
    plan.burstAt = burstAt;
    plan.burstDelay = 0.5f;
    return plan;
}

}  // namespace

// --- Stage -----------------------------------------------------------------------

void DumAloo::buildStage() {
    // Parents come before their children here: fryPotatoes before its spreads, the pan before
    // panDumAloo, the white bowl before bowlDumAloo. A child moved ahead of its parent would be
    // added with a pointer that is not yet set.
    buildProbe();
    buildKitchen();
    napkin = addSprite("DA_Napkin.png", -787, 258);
    buildPan();
    fryPotatoes = addSprite("DA_NonFryPotato.png", 673, 383);
    // Hiding the potatoes hides the spreads and the salt too, since these are children. Step 38
    // therefore reveals this one sprite and gets the whole spiced heap.
    fryPotatoes->setVisible(false);
    for (std::size_t i = 0; i < kSpreads.size(); ++i) {
        panSpreads[i] = addSprite(kSpreads[i].file, kSpreads[i].at.x, kSpreads[i].at.y, 0, fryPotatoes);
    }
    panSalt = addSprite(kSaltSpread.file, kSaltSpread.at.x, kSaltSpread.at.y, 0, fryPotatoes);
    buildGravyPieces();
    panDumAloo = addSprite("DA_DumAloo.png", 297, 97, 0, pan);
    // Transparent until the last stir, where it fades in as the separate ingredients fade out.
    panDumAloo->setOpacity(0);
    buildWoodenSpoon();
    for (std::size_t i = 0; i < rawPotatoes.size(); ++i) {
        rawPotatoes[i] = addSprite("DA_UnboilPotato.png", kRawPotatoes[i].x, kRawPotatoes[i].y, 0, sideBowlBack);
        rawPotatoes[i]->setVisible(false);
    }
    buildWhiteBowl();
    bowlDumAloo = addSprite("DA_BowlDumAloo.png", 135, 108, 0, whiteBowlBack);
    // Scale zero hides it until the serving step grows it. As a child of the bowl's back half it
    // then travels with the bowl.
    bowlDumAloo->setScale(0.0f);
    buildLadle();
    buildMixer();
    buildSpiceBowls(groundSpices(), potatoSpiceBowls);
    buildSpiceBowls(wholeSpices(), gravySpiceBowls);
    buildSpices(wholeSpices(), panSpiceHeaps);
    buildCarriedSpice();
    buildSaltBottle();
    buildSaltParticles();
    for (std::size_t i = 0; i < garnish.size(); ++i) {
        // Above the top edge: they fall onto the served bowl.
        garnish[i] = addSprite(kGarnish[i].file, kGarnish[i].x, 1200);
    }
    cookerBack = addOffStage("DA_Cooker1.png", kCooker, 1.0f);
    // The front half is drawn at z 2 while the water and potatoes are added at the default z, so
    // they appear inside the cooker, between its two halves.
    cookerFront = addOffStage("DA_Cooker2.png", kCooker, 1.0f, 2);
    for (std::size_t i = 0; i < cookerPotatoes.size(); ++i) {
        cookerPotatoes[i] = addSprite("DA_UnboilPotato.png", kCookerPotatoes[i].x, kCookerPotatoes[i].y);
        // Shown one at a time in potatoesIntoCooker(), as the falling potato reaches each place.
        cookerPotatoes[i]->setVisible(false);
    }
    cookerBoiled = addSprite("DA_BoilAllPotato.png", 673, 416);
    cookerBoiled->setVisible(false);
    bowlBoiled = addSprite("DA_BoilAllPotato.png", 1087, 284);
    bowlBoiled->setVisible(false);
    cookerWater = addSprite("VDH_Water.png", 681, 406);
    cookerWater->setOpacity(0);
    cookerCover = addOffStage("DA_CookerCover.png", kCoverAside, 1.0f);
    // The 1400 is added after scaling, so the distance off stage does not shrink with the design
    // scale. At scale 1 the cover waits at x = 1762.
    cookerCover->setPositionX(kCoverAside.x * designScaleX + 1400.0f);
    // Not yet pickable: pickAllowed() wants 255, which the entry of step 25 sets.
    cookerCover->setOpacity(kUsed);
    // A single sprite plays all ten falls. Its start place and its tilt of -40 degrees are
    // restored inside the sequence in potatoesIntoCooker(), so a change here must be made there as
    // well.
    fallingPotato = addSprite("DA_UnboilPotato.png", 778, 520);
    fallingPotato->setRotation(-40.0f);
    fallingPotato->setVisible(false);
    woodenBoard = addSprite("DA_WoddenPlate.png", -735, 274);
    for (std::size_t i = 0; i < boardPotatoes.size(); ++i) {
        Sprite* potato = addSprite("DA_PeeledPotato.png", kBoardPotatoes[i].x, kBoardPotatoes[i].y);
        // The boiled, unpeeled look; peel() puts the peeled picture back once the knife has
        // passed.
        potato->setTexture("DA_BoilPotato.png");
        potato->setVisible(false);
        potato->setRotation(static_cast<float>(Random::uniformInt(-kBoardTilt, kBoardTilt)));
        boardPotatoes[i] = potato;
        // The skin is a child at z -1, so it lies behind its potato and takes over the potato's
        // random tilt. The negative x scale mirrors the picture.
        Sprite* peel = Sprite::create("DA_Peel.png");
        peel->setScale(-1.0f, 1.0f);
        peel->setPosition(design(12, 30));
        peel->setVisible(false);
        potato->addChild(peel, -1);
        peels[i] = peel;
    }
    knife = addSprite("DA_Knife.png", kKnifeHome.x, kKnifeHome.y);
    knife->setPositionX(kKnifeHome.x * designScaleX + 800.0f);
    bowlPotatoes = addSprite("DA_NonFryPotato.png", 240, 283);
    bowlPotatoes->setVisible(false);
    const auto& ground = groundSpices();
    for (std::size_t i = 0; i < potatoHeaps.size(); ++i) {
        potatoHeaps[i] = addSprite(ground[i].spice, kPotatoHeaps[i].x, kPotatoHeaps[i].y);
        potatoHeaps[i]->setVisible(false);
    }
    for (std::size_t i = 0; i < kSpreads.size(); ++i) {
        bowlSpreads[i] = addSprite(kSpreads[i].file, kSpreads[i].at.x, kSpreads[i].at.y, 0, bowlPotatoes);
        // In the bowl the spreads start transparent and are stirred in at step 35. Their twins in
        // the pan start opaque and are stirred away at step 39.
        bowlSpreads[i]->setOpacity(0);
    }
    bowlSalt = addSprite(kSaltSpread.file, kSaltSpread.at.x, kSaltSpread.at.y, 0, bowlPotatoes);
    bowlSalt->setOpacity(0);
    // Stands for the ten board potatoes while they are dragged. The position is only a
    // placeholder, because onPicked() moves the group onto the board before showing it.
    boardGroup = addSprite("DA_NonFryPotato.png", 0, 0);
    boardGroup->setVisible(false);
    smallSpoon = addSprite("DA_SpoonSmall.png", -445, 274);
    clock.build(*this);
}

// --- Steps -----------------------------------------------------------------------

void DumAloo::describeSteps() {
    describeGravy();
    describeCooker();
    describePotatoes();
    describeSabji();
}

// Adds steps 23 to 30: water, potatoes, lid on, stove on, stove off, lid off, potatoes into the
// bowl and then onto the board. The local lambdas are called only while the table is being filled;
// what the rows keep are the callbacks, which capture this or a sprite pointer by value.
void DumAloo::describeCooker() {
    const kit::KitValues& v = kitValues();
    StepTable& steps = stepTable();
    auto slide = [this](Node* node, Vec2 place, float seconds = 0.5f, float delay = 0.0f) {
        return Arrival::slide(node, design(place.x, place.y), seconds, delay);
    };
    const StagePoint mouth = StagePoint::at(design(kCookerMouth.x, kCookerMouth.y));

    StepRow& water = steps.add(23, "pour some water");
    water.tools = {{.id = 1, .node = jug}};
    water.target = panRect();
    water.plan = SuccessPlan::own();
    water.onSuccess = [this](const StepDrop&) {
        // A copy of the shared pour values, so the changes for the cooker do not reach other pours
        // from the jug.
        kit::WaterPourValues intoCooker = kitValues().water;
        intoCooker.pourPlain = {0.0f, 50.0f};
        intoCooker.burstAt = Vec2{676, 388};
        intoCooker.burstDelay = 3.5f;
        // The plan is the step's own, so nothing else ends the step: the completion handed over
        // here has to do it.
        kit::pourWater(*this, jug, cookerWater, intoCooker, completion(23));
    };
    water.hint = StepHint::oneWay(StagePoint::of(jug), mouth);
    // Here the stove, the cooker and the cover start after 0.5 s and take 0.3 s, so they stand at
    // 0.8 s. Meanwhile the white bowl's halves leave to the left, to return in step 40.
    water.bringIn = {slide(stove, v.stove, 0.3f, 0.5f),
                     slide(stoveSwitch, v.stoveSwitch.place, 0.3f, 0.5f),
                     Arrival::slide(whiteBowlBack, offStage({287, 312}, -1.0f)),
                     Arrival::slide(whiteBowlFront, offStage({287, 312}, -1.0f)),
                     slide(cookerBack, kCooker, 0.3f, 0.5f),
                     slide(cookerFront, kCooker, 0.3f, 0.5f),
                     slide(cookerCover, kCoverAside, 0.3f, 0.5f),
                     slide(jug, {123, 325})};
    water.onEntry = [this] { stoveSwitch->setVisible(false); };

    StepRow& potatoes = steps.add(24, "put potatoes in the cooker");
    // The hit is tested with a probe set down and to the left of the bowl, towards the side it
    // tips to, and not with the bowl's middle. The front half follows the back half so that the
    // two move as one bowl.
    potatoes.tools = {{.id = 1,
                       .node = sideBowlBack,
                       .useProbe = true,
                       .probeOffset = {-150.0f * designScaleX, -80.0f * designScaleY},
                       .followers = {{sideBowlFront}}}};
    potatoes.target = DropTarget::box(cookerWater);
    potatoes.plan = SuccessPlan::own();
    potatoes.onSuccess = [this](const StepDrop&) { potatoesIntoCooker(); };
    potatoes.hint = StepHint::oneWay(StagePoint::of(sideBowlBack), mouth);
    potatoes.bringIn = {slide(sideBowlBack, {1080, 294}), slide(sideBowlFront, {1080, 294})};
    // The raw potatoes are children of the bowl's back half, so once visible they ride along with
    // the drag.
    potatoes.onEntry = [this] {
        for (Sprite* raw : rawPotatoes) {
            raw->setVisible(true);
        }
    };

    // The cover snaps onto the cooker and back off it; each entry makes it
    // pickable again.
    auto cover = [this, &steps](int step, const char* text, DropTarget target, Vec2 to, const StepHint& hint) {
        StepRow& row = steps.add(step, text);
        row.tools = {{.id = 1, .node = cookerCover, .landOn = StagePoint::at(design(to.x, to.y))}};
        row.target = target;
        row.plan.motion = SuccessPlan::Motion::Jump;
        row.plan.motionTime = 0.5f;
        row.plan.then = SuccessPlan::Then::Stay;
        row.plan.putSoundDelay.reset();
        // The burst is at the cooker's mouth for both uses, also when the cover lands aside in
        // step 28.
        row.plan.burstAt = StagePoint::at(design(682, 450));
        row.plan.burstDelay = 0.5f;
        // At 250 the cover looks almost unchanged, but pickAllowed() refuses it, so it stays put
        // until the next cover step is entered.
        row.onSuccess = [this](const StepDrop&) { cookerCover->setOpacity(kUsed); };
        row.hint = hint;
        row.onEntry = [this] { cookerCover->setOpacity(255); };
    };
    cover(25, "close the lid", DropTarget::rect(584, 432, 107, 46), {678, 469},
          StepHint::oneWay(StagePoint::of(cookerCover), mouth));

    StepRow& boil = steps.add(26, "switch on the stove");
    boil.gesture = StepRow::Gesture::Tap;
    boil.tools = {{.id = 1, .node = stoveSwitch, .pickSound = std::string{}}};
    boil.plan = SuccessPlan::own();
    boil.onSuccess = [this](const StepDrop&) {
        kit::switchStove(*this, stoveSwitch, kit::SwitchWay::On, kitValues().stoveSwitch, nullptr, nullptr);
        // Unlike the plain switch steps, the completion goes to the clock and not to the switch,
        // so step 26 lasts until the clock is done. clockAnim() is passed along to swap the raw
        // potatoes for the boiled ones.
        clock.run(
            *this, kit::dumAlooClock(), [this] { clockAnim(); }, completion(26));
    };
    boil.hint = StepHint::press(StagePoint::at(design(813, 221)));

    StepRow& off = steps.add(27, "switch off the stove");
    off.gesture = StepRow::Gesture::Tap;
    off.tools = {{.id = 1, .node = stoveSwitch, .pickSound = std::string{}}};
    off.plan = SuccessPlan::own();
    off.onSuccess = [this](const StepDrop&) {
        // No clock here, so the switch itself receives the completion and ends the step.
        kit::switchStove(*this, stoveSwitch, kit::SwitchWay::Off, kitValues().stoveSwitch, nullptr, completion(27));
    };
    off.hint = StepHint::press(StagePoint::at(design(813, 221)));

    cover(28, "open the lid", DropTarget::rect(309, 197, 91, 31), kCoverAside,
          StepHint::oneWay(mouth, StagePoint::at(design(kCoverAside.x, kCoverAside.y))));

    // A piece carried by its own picture: it jumps onto what takes it, hides,
    // and that shows 0.5 s later.
    auto carried = [this, &steps](int step, const char* text, Sprite* piece, DropTarget target, Sprite* onto,
                                  std::vector<Node*> shown) -> StepRow& {
        StepRow& row = steps.add(step, text);
        row.tools = {
            {.id = 1, .node = piece, .dragOffset = {0.0f, 40.0f * designScaleY}, .landOn = StagePoint::of(onto)}};
        row.target = target;
        row.plan = jumpInto(StagePoint::of(onto), std::move(shown));
        // The piece is captured by value because the callback outlives this function. Setting
        // kUsed marks it as spent.
        row.onSuccess = [piece](const StepDrop&) { piece->setOpacity(kUsed); };
        return row;
    };
    StepRow& outOfCooker = carried(29, "put boiled potatoes into the bowl", cookerBoiled,
                                   DropTarget::rect(966, 298, 212, 61), bowlBoiled, {bowlBoiled});
    outOfCooker.hint = StepHint::oneWay(StagePoint::of(cookerBoiled), StagePoint::of(bowlBoiled));
    outOfCooker.bringIn = {slide(sideBowlBack, {1080, 294}), slide(sideBowlFront, {1080, 294})};

    // The ten potatoes are revealed together when the bowl's heap hides, since the plan takes a
    // list of nodes.
    std::vector<Node*> onBoard(boardPotatoes.begin(), boardPotatoes.end());
    StepRow& toBoard = carried(30, "put potatoes in the wooden board", bowlBoiled, DropTarget::rect(553, 218, 143, 116),
                               woodenBoard, onBoard);
    // Z 3 lifts the heap over the cooker's front half at z 2 while it is held; after a miss it
    // goes back to 0.
    toBoard.tools[0].heldZ = 3;
    toBoard.tools[0].zAfterMiss = 0;
    toBoard.hint = StepHint::oneWay(StagePoint::of(bowlBoiled), StagePoint::at(design(635, 274)));
    // The cooker set leaves between 0.5 and 1.0 s, and the board starts only at 1.0 s, so the two
    // do not cross on the stage.
    toBoard.bringIn = {slide(stove, {-682, 279}, 0.5f, 0.5f),       slide(stoveSwitch, {-809, 223}, 0.5f, 0.5f),
                       slide(cookerBack, {-681, 388}, 0.5f, 0.5f),  slide(cookerFront, {-681, 388}, 0.5f, 0.5f),
                       slide(cookerCover, {-362, 236}, 0.5f, 0.5f), slide(woodenBoard, {635, 274}, 0.5f, 1.0f)};
    toBoard.onEntry = [this] {
        // The water is a separate sprite, not a child of the cooker, and has to be sent off by
        // itself. It uses the same 0.5 s wait and 0.5 s move as the cooker, and keeps its height.
        cookerWater->runAction(Sequence::create(
            DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2{-362.0f * designScaleX, cookerWater->getPositionY()})));
    };
}

// Adds steps 31 to 35, from peeling on the board to the spiced and stirred potatoes in the bowl.
// Along the way the potatoes change from ten sprites to boardGroup and then to bowlPotatoes.
void DumAloo::describePotatoes() {
    StepTable& steps = stepTable();
    auto slide = [this](Node* node, Vec2 place, float seconds = 0.5f, float delay = 0.0f) {
        return Arrival::slide(node, design(place.x, place.y), seconds, delay);
    };
    const StagePoint bowlPoint = StagePoint::at(design(kBowlPoint.x, kBowlPoint.y));

    // This row has no target, as a drop does not finish it. onDragged() leads to peelMoved() and
    // peel(), and the tenth peel completes the step.
    StepRow& peeling = steps.add(31, "peel skin of all potatoes");
    peeling.tools = {{.id = 1,
                      .node = knife,
                      .dragOffset = {0.0f, 40.0f * designScaleY},
                      .useProbe = true,
                      .probeOffset = {-40.0f, 70.0f * designScaleY},
                      .home = design(kKnifeHome.x, kKnifeHome.y)}};
    peeling.plan = SuccessPlan::own();
    // Worked out at the time of the hint, because the next potato changes with each peel. Once
    // none is left there is no hint.
    peeling.hintNow = [this] {
        Sprite* next = nextUnpeeled();
        return next != nullptr ? StepHint::oneWay(StagePoint::of(knife), StagePoint::of(next)) : StepHint::none();
    };
    peeling.bringIn = {Arrival::slide(sideBowlBack, Vec2{1080.0f * designScaleX + 800.0f, 294.0f * designScaleY}),
                       Arrival::slide(sideBowlFront, Vec2{1080.0f * designScaleX + 800.0f, 294.0f * designScaleY}),
                       slide(knife, kKnifeHome, 0.5f, 0.1f)};

    StepRow& toBowl = steps.add(32, "put peeled potatoes into the bowl");
    // The dragged node is still hidden when the touch comes, so the hit is tested on the board
    // instead. onPicked() then swaps the ten potatoes for the group.
    toBowl.tools = {{.id = 1, .node = boardGroup, .hitNode = woodenBoard, .landOn = StagePoint::of(bowlPotatoes)}};
    toBowl.target = DropTarget::rect(195, 235, 119, 49);
    toBowl.plan = jumpInto(StagePoint::of(bowlPotatoes), {bowlPotatoes});
    toBowl.onSuccess = [this](const StepDrop&) { boardGroup->setOpacity(kUsed); };
    // The frame takes the group back over the board; there the potatoes
    // lie again one by one.
    toBowl.onMiss = [this](const StepDrop&) {
        boardGroup->runAction(
            Sequence::create(DelayTime::create(options().missReturnTime), Hide::create(), CallFunc::create([this] {
                                 // Undoes the hiding done in onPicked(). Group and single potatoes
                                 // change places in one go, after the return time, so the heap is
                                 // not seen twice.
                                 for (Sprite* potato : boardPotatoes) {
                                     potato->setVisible(true);
                                 }
                             })));
    };
    toBowl.hint = StepHint::oneWay(StagePoint::of(woodenBoard), StagePoint::of(bowlPotatoes));
    toBowl.bringIn = {slide(ingredientBowlBack, {248, 288}), slide(ingredientBowlFront, {248, 288})};

    SpiceRound spices;
    spices.bowls = potatoSpiceBowls;
    spices.heaps = potatoHeaps;
    // The first spice falls on a taller rectangle than the other three.
    spices.targets = {DropTarget::rect(195, 235, 119, 149), DropTarget::rect(195, 235, 119, 49),
                      DropTarget::rect(195, 235, 119, 49), DropTarget::rect(195, 235, 119, 49)};
    // Index and count are pointers to members, so progress outlives this local struct. The pan
    // round at step 41 has its own pair and does not continue this one.
    spices.index = &potatoSpiceIndex;
    spices.count = &potatoSpiceCount;
    spices.hintTo = bowlPoint;
    StepRow& spicing = describeSpiceRound(33, "add some spices", spices);
    spicing.bringIn = spiceBowlsIn(groundSpices(), potatoSpiceBowls, 0.5f);
    // The assignment above replaces the whole list, so the board's exit has to be inserted after
    // it.
    spicing.bringIn.insert(spicing.bringIn.begin(), slide(woodenBoard, {1735, 274}));

    SaltShake salt;
    salt.target = DropTarget::rect(195, 235, 119, 149);
    salt.pourAt = design(293, 448);
    // These offsets are added to a point that is already scaled. At scale 1 the bottle pours at
    // (293, 448), shakes to (302, 470) and drops its grains from (276, 430). The pan step uses the
    // same differences, written as design points.
    salt.shakeTo = salt.pourAt + Vec2{9, 22};
    salt.particlesAt = salt.pourAt + Vec2{-17, -18};
    salt.particlesAfter = 0.6f;
    salt.flickers = 8;
    salt.burstAt = StagePoint::of(bowlPotatoes);
    salt.onDrop = [this] { bowlSalt->runAction(Sequence::create(DelayTime::create(0.3f), FadeIn::create(0.8f))); };
    StepRow& salting = describeSalt(34, "add some salt", salt);
    salting.hint = StepHint::oneWay(StagePoint::of(saltBottle), bowlPoint);
    salting.bringIn = {slide(saltBottle, {1073, 315})};

    StirStep mixing;
    mixing.tool = smallSpoon;
    mixing.probeOffset = {-40, -40};
    // The first heap leads the count, and the other nodes follow as partners. Heaps go with -1 and
    // spreads, which start at opacity 0, with 1, so stirring fades the heaps out while the spices
    // spread over the potatoes.
    mixing.stir = countDown(potatoHeaps[0]);
    for (std::size_t i = 1; i < potatoHeaps.size(); ++i) {
        mixing.stir.partners.push_back({potatoHeaps[i], -1, std::nullopt});
    }
    for (Sprite* spread : bowlSpreads) {
        mixing.stir.partners.push_back({spread, 1, std::nullopt});
    }
    mixing.home = design(kSpoonAway.x, kSpoonAway.y);
    mixing.burstAt = StagePoint::of(bowlPotatoes);
    StepRow& stirring = describeStir(35, "stir the potatoes", mixing);
    stirring.hint = StepHint::oneWay(StagePoint::of(smallSpoon), bowlPoint);
    stirring.bringIn = {slide(smallSpoon, {445, 274})};
}

// Adds step 36 up to kLastStep: the stove again, oil, frying, gravy, whole spices, salt, the final
// stir and the serving. The pan is built up from separate sprites, which the final stir replaces
// with panDumAloo.
void DumAloo::describeSabji() {
    const kit::KitValues& v = kitValues();
    StepTable& steps = stepTable();
    auto slide = [this](Node* node, Vec2 place, float seconds = 0.5f, float delay = 0.0f) {
        return Arrival::slide(node, design(place.x, place.y), seconds, delay);
    };

    StepRow& burner = steps.add(36, "switch on the stove");
    burner.gesture = StepRow::Gesture::Tap;
    burner.tools = {{.id = 1, .node = stoveSwitch, .pickSound = std::string{}}};
    burner.plan = SuccessPlan::own();
    burner.onSuccess = [this](const StepDrop&) {
        kit::switchStove(*this, stoveSwitch, kit::SwitchWay::On, kitValues().stoveSwitch, nullptr, completion(36));
    };
    burner.hint = StepHint::press(StagePoint::at(design(813, 221)));
    burner.bringIn = {slide(stove, v.stove, 0.3f, 0.5f), slide(stoveSwitch, v.stoveSwitch.place, 0.3f, 0.5f),
                      slide(pan, v.pan, 0.3f, 0.5f)};
    burner.onEntry = [this] { stoveSwitch->setVisible(false); };

    StepRow& oil = oilAgainFrom(describeOil(37, "add oil into pan", 5.0f, kit::PourAdvance::Gate), {69, 290});
    oil.tools[0].heldZ = 2;

    StepRow& potatoes = steps.add(38, "put potatoes into the pan");
    potatoes.tools = {{.id = 1, .node = bowlPotatoes, .landOn = StagePoint::of(fryPotatoes)}};
    potatoes.target = panRect();
    potatoes.plan = jumpInto(StagePoint::of(fryPotatoes), {fryPotatoes}, 0.5f);
    potatoes.onSuccess = [this](const StepDrop&) { bowlPotatoes->setOpacity(kUsed); };
    potatoes.hint = StepHint::oneWay(StagePoint::of(bowlPotatoes), panPoint());

    // Points the probe at the lower end of the spoon, 80 design units below its centre. Both stirs
    // in the pan use it.
    const Vec2 spoonProbe{0.0f, -80.0f * designScaleY};
    StirStep frying;
    frying.tool = woodenSpoon;
    frying.probeOffset = spoonProbe;
    frying.stir = countDown(panSpreads[0], fryPotatoes);
    for (std::size_t i = 1; i < panSpreads.size(); ++i) {
        frying.stir.partners.push_back({panSpreads[i], -1, std::nullopt});
    }
    frying.stir.partners.push_back({panSalt, -1, std::nullopt});
    // The oil shrinks as the potatoes take it up.
    frying.stir.onStep = [this] { panOil->setScale(panOil->getScaleX() - 0.001f); };
    frying.home = design(kSpoonAway.x, kSpoonAway.y);
    frying.burstAt = StagePoint::of(fryPotatoes);
    // Only the texture changes, so the node and its place stay valid for the final stir, which
    // works on the same sprite.
    frying.atEnd = [this] { fryPotatoes->setTexture("DA_FryPotato.png"); };
    frying.eachMove = [this] { wobble(); };
    StepRow& fry = describeStir(39, "let's shallow fry all potatoes", frying);
    fry.hint = StepHint::oneWay(StagePoint::of(woodenSpoon), panPoint());
    fry.bringIn = {Arrival::slide(ingredientBowlBack, offStage({248, 288}, -1.0f)),
                   Arrival::slide(ingredientBowlFront, offStage({248, 288}, -1.0f)),
                   slide(woodenSpoon, {230, 324}, 0.5f, 0.5f)};

    StepRow& gravy = steps.add(40, "add gravy into the pan");
    gravy.tools = {{.id = 1,
                    .node = whiteBowlBack,
                    .useProbe = true,
                    .probeOffset = {-100.0f * designScaleX, 10.0f * designScaleY},
                    .followers = {{whiteBowlFront}}}};
    gravy.target = DropTarget::box(pan);
    gravy.plan = SuccessPlan::own();
    // The gravy starts to flow at 0.3 s and shrinks in the bowl for 3.0 s while it grows in the
    // pan. The stream shows at 0.3 s, holds until 2.3 s and has faded at 3.3 s, which completes
    // the step. The bowl turns upright at that same moment and needs until 3.8 s to slide back, so
    // its last move overlaps the next step.
    gravy.onSuccess = [this](const StepDrop&) {
        // The negative x scale mirrors the stream so that it suits a bowl tipping the other way.
        pourStream->setScale(-designScaleX, designScaleY);
        pourStream->setPosition(design(616, 451));
        for (Sprite* half : {whiteBowlBack, whiteBowlFront}) {
            half->setRotation(50.0f);
            half->setPosition(design(462, 536));
            half->runAction(Sequence::create(DelayTime::create(3.3f),
                                             CallFunc::create([half] { half->setRotation(0.0f); }),
                                             MoveTo::create(0.5f, design(287, 312))));
        }
        whiteBowlGravy->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(3.0f, 0.0f)));
        panGravy->runAction(
            Sequence::create(DelayTime::create(0.3f), ScaleTo::create(3.0f, designScaleX, designScaleY)));
        burst(panGravy->getPosition(), 3.3f);
        pourStream->runAction(
            Sequence::create({DelayTime::create(0.3f), Show::create(), DelayTime::create(2.0f), FadeOut::create(1.0f),
                              CallFunc::create([this] { completeStep(40); })}));
    };
    gravy.hint = StepHint::oneWay(StagePoint::of(whiteBowlBack), panPoint());
    gravy.bringIn = {slide(whiteBowlBack, {287, 312}), slide(whiteBowlFront, {287, 312})};
    // Refills the bowl's gravy to full size on entry, ready to be shrunk by the pour.
    gravy.onEntry = [this] { whiteBowlGravy->setScale(designScaleX, designScaleY); };

    SpiceRound spices;
    spices.bowls = gravySpiceBowls;
    spices.heaps = panSpiceHeaps;
    // In the pan the four spices share one target, unlike the round in the bowl.
    spices.targets.fill(panRect());
    spices.index = &panSpiceIndex;
    spices.count = &spiceCount;
    spices.hintTo = panPoint();
    describeSpiceRound(41, "add some spices", spices).bringIn = spiceBowlsIn(wholeSpices(), gravySpiceBowls);

    SaltShake salt;
    salt.target = panRect();
    salt.pourAt = design(736, 527);
    salt.shakeTo = design(745, 549);
    salt.particlesAt = design(719, 509);
    salt.flickers = 10;
    salt.burstAt = StagePoint::of(panOil);
    // From here on the oil is no longer shown. The node itself stays, and wobble() goes on using
    // it.
    salt.onDrop = [this] {
        panOil->setVisible(false);
        fryingOil->setVisible(false);
    };
    StepRow& salting = describeSalt(42, "add some salt", salt);
    salting.hint = StepHint::oneWay(StagePoint::of(saltBottle), panPoint());
    salting.bringIn = {slide(saltBottle, {1073, 315})};
    salting.onEntry = [this] { saltBottle->setRotation(150.0f); };

    StirStep cooking;
    cooking.tool = woodenSpoon;
    cooking.probeOffset = spoonProbe;
    // A cross-fade: whole spices, potatoes and gravy go down with -1 while the finished dish,
    // transparent until now, comes up with 1.
    cooking.stir = countDown(panSpiceHeaps[0], fryPotatoes);
    for (std::size_t i = 1; i < panSpiceHeaps.size(); ++i) {
        cooking.stir.partners.push_back({panSpiceHeaps[i], -1, std::nullopt});
    }
    cooking.stir.partners.push_back({fryPotatoes, -1, std::nullopt});
    cooking.stir.partners.push_back({panGravy, -1, std::nullopt});
    cooking.stir.partners.push_back({panDumAloo, 1, 255});
    cooking.home = design(kSpoonAway.x, kSpoonAway.y);
    cooking.burstAt = StagePoint::of(fryPotatoes);
    cooking.eachMove = [this] { wobble(); };
    StepRow& stir = describeStir(43, "stir the gravy", cooking);
    stir.hint = StepHint::oneWay(StagePoint::of(woodenSpoon), panPoint());
    stir.bringIn = {slide(woodenSpoon, {1010, 316})};

    Serving serving;
    serving.target = DropTarget::rect(226, 250, 102, 49);
    serving.popupAfter = 7.0f;
    // Timeline from the drop: between 0.5 and 2.5 s the dish fades from the pan and grows in the
    // bowl. At 5.0 s the napkin and the bowl move to the middle and arrive at 5.3 s, just before
    // the first leaf lands at 5.5 s. The last leaf lands at 5.9 s, and popupAfter is 7.0.
    serving.onDrop = [this] {
        panDumAloo->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(2.0f)));
        bowlDumAloo->runAction(
            Sequence::create(DelayTime::create(0.5f), ScaleTo::create(2.0f, designScaleX, designScaleY)));
        // The leaves are not children of the bowl, so their end points are given for the bowl's
        // new place at (678, 312). If that place changes, kGarnish must change with it.
        for (std::size_t i = 0; i < garnish.size(); ++i) {
            const Garnish& g = kGarnish[i];
            garnish[i]->runAction(Sequence::create(DelayTime::create(g.after),
                                                   JumpTo::create(0.5f, design(g.served.x, g.served.y), 100.0f, 1)));
        }
        napkin->runAction(Sequence::create(DelayTime::create(5.0f), MoveTo::create(0.3f, design(687, 258))));
        for (Node* half : {whiteBowlBack, whiteBowlFront}) {
            half->runAction(Sequence::create(DelayTime::create(5.0f), MoveTo::create(0.3f, design(678, 312))));
        }
    };
    StepRow& serve = describeServing(kLastStep, "put dum aloo into serving bowl", serving);
    serve.hint = StepHint::oneWay(StagePoint::of(pan), StagePoint::of(whiteBowlBack));
}

// --- Sounds and the clock ----------------------------------------------------------

void DumAloo::resetSnd() {
    HandiDish::resetSnd();
    // The boiling sound was started by the clock; its id is kept by clockAnim() so that it can be
    // stopped here on its own.
    AudioEngine::instance().stopEffect(boilingSoundId);
}

// Turns the ten raw potatoes into one boiled heap. pickAllowed() lets step 29 begin only when this
// heap is visible.
void DumAloo::clockAnim() {
    for (Sprite* potato : cookerPotatoes) {
        potato->setVisible(false);
    }
    cookerBoiled->setVisible(true);
    // The second entry is the boiling sound's id. The size check guards the index; with fewer
    // entries the former id is kept.
    if (clock.soundIds.size() > 1) {
        boilingSoundId = clock.soundIds[1];
    }
}

// --- What is the dish's own ----------------------------------------------------------

bool DumAloo::pickAllowed(int step) const {
    // A second gate beside the table's hit test. It holds a tool back while it is spent or not yet
    // revealed, or while it or its board is still moving.
    switch (step) {
        case 25:
        case 28: return cookerCover->getOpacity() == 255;
        case 29: return cookerBoiled->isVisible();
        case 30: return bowlBoiled->isVisible();
        // The knife slides in at the start and then runs a cutting move for each potato. Taking it
        // in between would set the drag against that action.
        case 31: return knife->getNumberOfRunningActions() == 0;
        case 32: return woodenBoard->getNumberOfRunningActions() == 0;
        case 40: return whiteBowlBack->getNumberOfRunningActions() == 0;
        default: return true;
    }
}

// True means the touch is refused here, false lets it go on to the step's normal handling. After
// the clock, the HandiDish check comes before this dish's own rules.
bool DumAloo::onStepTouchBegan(const Vec2& point) {
    // While the clock is open every touch is refused.
    if (clock.refusesTouch()) {
        return true;
    }
    if (HandiDish::onStepTouchBegan(point) || !pickAllowed(currentStep)) {
        return true;
    }
    // Tap steps must also hit the switch in the right way, on or off. switchTakesTap() answers
    // whether the tap counts, so its result is turned round.
    switch (currentStep) {
        case 26:
        case 36: return !kit::switchTakesTap(stoveSwitch, point, kit::SwitchWay::On);
        case 27: return !kit::switchTakesTap(stoveSwitch, point, kit::SwitchWay::Off);
        default: return false;
    }
}

void DumAloo::onPicked(int step, const StepTool& tool) {
    HandiDish::onPicked(step, tool);
    if (step != 32) {
        return;
    }
    // The potatoes are carried off the board as one group.
    for (Sprite* potato : boardPotatoes) {
        potato->setVisible(false);
    }
    // The group was not on the board when the base method ran, so the start position is set again
    // from the board. A miss then brings the group back to the right place.
    toolStartPos = woodenBoard->getPosition();
    boardGroup->setPosition(toolStartPos);
    boardGroup->setVisible(true);
}

void DumAloo::onDragged(int step, const Vec2& point) {
    HandiDish::onDragged(step, point);
    if (step == 31) {
        peelMoved();
    }
}

// Tips the bowl at once and empties it potato by potato, then sends it away. Three sets of sprites
// share the timing: raw ones in the bowl, a single falling one, and those lying in the cooker.
void DumAloo::potatoesIntoCooker() {
    for (Sprite* half : {sideBowlBack, sideBowlFront}) {
        half->setRotation(-40.0f);
        half->setPosition(design(905, 534));
    }
    std::vector<FiniteTimeAction*> falls{DelayTime::create(0.5f)};
    for (std::size_t i = 0; i < rawPotatoes.size(); ++i) {
        // For the first potato c is 0.3: it rolls to the rim by 0.5 s, falls, and appears in the
        // cooker at 0.8 s. For the tenth c is 3.0, with the rim at 3.2 s and the landing at 3.5 s.
        const float c = 0.3f * static_cast<float>(i + 1);
        rawPotatoes[i]->runAction(
            Sequence::create(DelayTime::create(c), MoveTo::create(0.2f, design(41, 145)), Hide::create()));
        cookerPotatoes[i]->runAction(Sequence::create(DelayTime::create(c + 0.5f), Show::create()));
        // One potato falls at a time, each as the one before lands.
        Sprite* falling = fallingPotato;
        // The instant actions take no time, so each round lasts 0.3 s, the same as the spacing of
        // c. A change to either number lets the falls drift away from the potatoes that appear.
        falls.insert(falls.end(), {Show::create(), CallFunc::create([falling] { falling->setRotation(-40.0f); }),
                                   Spawn::create(JumpTo::create(0.3f, cookerPotatoes[i]->getPosition(), 100.0f, 1),
                                                 RotateTo::create(0.3f, 0.0f)),
                                   Hide::create(), Place::create(design(778, 520))});
    }
    fallingPotato->runAction(Sequence::create(falls));
    // The next step is current at once; its entry comes when the bowl has gone.
    currentStep = 25;
    for (Sprite* half : {sideBowlBack, sideBowlFront}) {
        // The last potato lands at 3.5 s, so the bowl stays tipped a little longer and is gone at
        // 5.3 s.
        std::vector<FiniteTimeAction*> leave{DelayTime::create(4.3f),
                                             CallFunc::create([half] { half->setRotation(0.0f); }),
                                             MoveTo::create(1.0f, design(1780, 294))};
        // Hung on one half only, so that the entry runs once. Until then step 25 is current but
        // the cover is still at kUsed, and pickAllowed() keeps it from being taken.
        if (half == sideBowlBack) {
            leave.push_back(CallFunc::create([this] { toolEntry(); }));
        }
        half->runAction(Sequence::create(leave));
    }
}

// First potato in board order still at opacity 255, or null when the ten are peeled; the caller
// has to test for null.
Sprite* DumAloo::nextUnpeeled() const {
    for (Sprite* potato : boardPotatoes) {
        if (potato->getOpacity() == 255) {
            return potato;
        }
    }
    return nullptr;
}

// Runs on each move of the knife. The first unpeeled potato in array order that meets the probe
// wins, and the return keeps one move from peeling two that overlap.
void DumAloo::peelMoved() {
    const Rect probe = stage::boxIn(tipProbe, this);
    for (std::size_t i = 0; i < boardPotatoes.size(); ++i) {
        Sprite* potato = boardPotatoes[i];
        if (potato->getOpacity() == 255 && stage::hasArea(probe) && probe.intersectsRect(stage::boxIn(potato, this))) {
            peel(static_cast<int>(i + 1));
            return;
        }
    }
}

// Peels potato k, counted from 1, so both arrays are read at k - 1. Ends the drag, plays the cut,
// and completes step 31 after the tenth.
void DumAloo::peel(int k) {
    Sprite* potato = boardPotatoes[static_cast<std::size_t>(k - 1)];
    Sprite* skin = peels[static_cast<std::size_t>(k - 1)];
    ++peelCount;
    // One gesture peels one potato.
    endDrag(false);
    lastPeeledIndex = k;
    // Marked before the animation begins, so neither peelMoved() nor the hint can choose this
    // potato again while the knife is still cutting.
    potato->setOpacity(kUsed);
    const Vec2 at = potato->getPosition();
    // The knife needs 0.1 + 0.5 s, so the peeled picture and the skin appear at 0.6 s. The skin's
    // own sequence waits 0.7 s, which leaves it visible briefly before it fades out by 1.2 s.
    knife->runAction(Sequence::create(MoveTo::create(0.1f, at + Vec2{97, -28}),
                                      MoveTo::create(0.5f, at + Vec2{62, -62}), CallFunc::create([potato, skin] {
                                          potato->setTexture("DA_PeeledPotato.png");
                                          skin->setVisible(true);
                                      })));
    skin->runAction(Sequence::create(DelayTime::create(0.7f), FadeOut::create(0.5f)));
    backgroundSprite->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([] { AudioEngine::instance().playEffect("potatoPeel.mp3"); })));
    if (peelCount < kPotatoes) {
        return;
    }
    // Cleared so that a later run of the step counts from zero again.
    peelCount = 0;
    latchStep();
    // Runs beside the cutting sequence started above, so its wait of 0.7 s must outlast that one's
    // 0.6 s or two moves would fight over the knife. It is off stage at 1.7 s, and then the step
    // completes.
    knife->runAction(
        Sequence::create(DelayTime::create(0.7f),
                         MoveTo::create(1.0f, Vec2{kKnifeHome.x * designScaleX + 800.0f, kKnifeHome.y * designScaleY}),
                         CallFunc::create([this] { completeStep(31); })));
}

void DumAloo::wobble() {
    // Called for each move of the spoon, so a wobble in progress is left to finish. The potatoes'
    // actions stand for the oil too, as both run the same 1 s skew there and back.
    if (fryPotatoes->getNumberOfRunningActions() > 0) {
        return;
    }
    // The casts give the braced list one common type, which the loop needs to deduce it.
    for (Node* node : {static_cast<Node*>(fryPotatoes), static_cast<Node*>(panOil)}) {
        node->runAction(Sequence::create(SkewTo::create(0.5f, 2.0f, 1.0f), SkewTo::create(0.5f, 0.0f, 0.0f)));
    }
}
