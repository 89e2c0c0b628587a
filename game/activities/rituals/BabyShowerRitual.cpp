/*
 * Plays a ritual as a chain of numbered steps across an outdoor scene, a walk, a garland room, a
 * temple and a supda room. The build methods create everything at once, with the later rooms as
 * layers at scale 0 that timed actions grow and shrink. describeSteps() gives each step its tools,
 * drop target and success callback, and the callbacks start the animations. Most steps are then
 * finished by completeStep() or by their plan, but the walk and the garland room set currentStep
 * directly. The delays in the different action chains are matched by hand, so changing one usually
 * means changing its partners.
 */
#include "activities/rituals/BabyShowerRitual.h"

#include <cstdio>
#include <string>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/SceneFactory.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

// Added to a sprite's x after it has been placed, to keep it off the right side until its step's
// bringIn slides it to the place it was built at.
constexpr float kOffStage = 800.0f;

// Entry 0 is unused in all these tables, so garland, object and step numbers index them directly.
const Vec2 kGarlandThumbPlaces[4] = {{}, {94, 512}, {94, 380}, {95, 247}};
const Vec2 kGarlandSpotPlaces[4] = {{}, {1143, 503}, {1190, 451}, {1107, 394}};
const Vec2 kTempleObjectPlaces[8] = {{},         {682, 428}, {675, 263}, {767, 223},
                                     {426, 215}, {672, 221}, {589, 273}, {268, 174}};
const Vec2 kTempleThumbPlaces[8] = {{},         {100, 519}, {97, 398},  {104, 255},
                                    {103, 510}, {104, 368}, {103, 258}, {107, 394}};
const Vec2 kSupdaPlacedPlaces[5] = {{}, {607, 359}, {702, 325}, {558, 321}, {637, 297}};
const Vec2 kSupdaToolPlaces[5] = {{}, {97, 529}, {101, 424}, {100, 331}, {100, 227}};
// Indexed by step number. Step 6 has an empty text, and steps past 18 are not in the table, so
// describeSteps() must not look them up.
const char* const kTexts[19] = {"",
                                "put kumkum in plate",
                                "add water in kumkum",
                                "open the door",
                                "place the feet in plate",
                                "place the feet on cloth",
                                "",
                                "let's go to another room",
                                "place garlands to character",
                                "garland to photo",
                                "place flowers",
                                "place prasad",
                                "put fruits",
                                "put diya",
                                "place agarbatti",
                                "place arti thali",
                                "let's do aarti",
                                "put all objects into supda",
                                "put all objects from supda to paalav"};

// The pattern must hold exactly one %d. snprintf cuts the result to 63 characters, so a longer
// file name would be shortened without any notice.
std::string numbered(const char* pattern, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

}  // namespace

ActivityOptions BabyShowerRitual::frameOptions() {
    ActivityOptions o;
    o.backgroundPicture = "BabyShowerRitual_Bg.png";
    o.overlayOrder = ActivityOptions::OverlayOrder::OverlaysFirst;
    o.panelZ = 100;
    o.particleZ = 100;
    o.hintZ = 99;
    o.firstStep = ActivityOptions::FirstStep::ByDriver;
    o.driver = ActivityOptions::Driver::ToolEntry;
    o.hintAfterEntry = 0.6f;
    o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
    // The drop test is left to the rows: pouring and garlands react while the finger moves, while
    // feet, offerings and the supda wait for the release.
    o.dropTest = ActivityOptions::DropTest::PerStep;
    o.backKey = ActivityOptions::BackKey::Empty;
    return o;
}

Scene* BabyShowerRitual::createScene() { return createSceneWith<BabyShowerRitual>(); }

// --- Stage -------------------------------------------------------------------

void BabyShowerRitual::buildStage() {
    // The room layers share order 10, so the one added later draws on top. Keep this order: each
    // room can then grow over the one before it.
    buildOutside();
    buildWalk();
    buildGarlandRoom();
    buildTemple();
    buildSupdaRoom();
}

void BabyShowerRitual::buildOutside() {
    // The house front stands over the garden and the mother: it is added
    // again after them.
    RefPtr<Sprite> front(backgroundSprite);
    removeChild(backgroundSprite, false);
    outsideBackground = addSprite("BR_OutsideBG.png", 691, 479);
    character = addSprite("BR_Character.png", 947, 446);
    characterLeg = Sprite::create("BR_Leg1.png");
    characterLeg->setPosition(66 * designScaleX, 242 * designScaleY);
    // Order -1 draws the leg behind the body, and as a child it travels with the mother in every
    // move.
    character->addChild(characterLeg, -1);
    addChild(backgroundSprite, 0);
    RefPtr<Sprite> timer(timerNode);
    removeChild(timerNode, false);
    timerNode->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    timerNode->setPosition(design(670, 439));
    // Back in the scene at order -1, beneath the background and everything else at 0 or above.
    addChild(timerNode, -1);

    door = addSprite("BR_Door1.png", 696, 477);
    kumkumPlate = addSprite("BR_KankuPlate.png", 696, 198);
    // Transparent but already in place, because its box is the drop target of both the kumkum and
    // the water step.
    kumkumMark = addSprite("BR_Kanku1.png", 697, 205);
    kumkumMark->setOpacity(0);
    wetKumkum = addSprite("BR_Kanku3.png", 697, 205);
    wetKumkum->setOpacity(0);
    plateWater = addSprite("BR_Water.png", 696, 201);
    plateWater->setOpacity(0);
    kumkumBag = addSprite(numbered("BR_KankuBag%d.png", 1), 977, 265);
    kumkumBag->setPositionX(kumkumBag->getPositionX() + kOffStage);
    kumkumBag->setRotation(80);
    kalash = addSprite("TW_Kalash1.png", 935, 220);
    kalash->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    kalash->setPositionX(kalash->getPositionX() + kOffStage);
    kalash->setRotation(55);
    cloth = addSprite("BR_Cloth.png", 927, 155);
    cloth->setPositionX(cloth->getPositionX() + kOffStage);
    footPrint = addSprite("BR_FootPrint.png", 929, 153);
    footPrint->setVisible(false);
}

void BabyShowerRitual::buildWalk() {
    walkLayer = Layer::create();
    walkLayer->setScale(0.0f);
    addChild(walkLayer, 10);
    walkBackground = addSprite("BR_WalkBG.png", 683, 1021, 0, walkLayer);
    // Added to the scene and not to walkLayer, so the legs stay in place while that layer slides
    // down behind them. Being added before garlandLayer at the same order, they are covered when
    // the garland room opens.
    walkLegs = addSprite("BR_WalkLeg1.png", 713, 214, 10);
    walkLegs->setVisible(false);
}

void BabyShowerRitual::buildGarlandRoom() {
    garlandLayer = Layer::create();
    garlandLayer->setScale(0.0f);
    addChild(garlandLayer, 10);
    addSprite("BR_GarlandBG.png", 683, 384, 0, garlandLayer);
    garlandCharacter = addSprite("BR_GarlandChar.png", 1128, 384, 0, garlandLayer);
    // A layer of its own, so the thumbnails can slide out while the character and the placed
    // garlands stay.
    garlandPanel = Layer::create();
    garlandLayer->addChild(garlandPanel);
    for (int k = 1; k <= kGarlands; ++k) {
        const Vec2 p = kGarlandSpotPlaces[k];
        garlandSpots[k] = addSprite(numbered("BR_Garland%d.png", k), p.x, p.y, 0, garlandLayer);
        // The garlands are built where they will hang and only revealed by a drop, so the hidden
        // sprite is both the target and the result.
        garlandSpots[k]->setVisible(false);
    }
    addSprite("BR_Panel.png", 128, 383, 0, garlandPanel);
    for (int k = 1; k <= kGarlands; ++k) {
        const Vec2 p = kGarlandThumbPlaces[k];
        garlandFrames[k] = addSprite("BR_Thumb.png", p.x, p.y, 0, garlandPanel);
        garlandThumbs[k] = addSprite(numbered("BR_Thumb%d.png", k), p.x, p.y, 0, garlandPanel);
    }
}

void BabyShowerRitual::buildTemple() {
    templeLayer = Layer::create();
    templeLayer->setScale(0.0f);
    addChild(templeLayer, 10);
    addSprite("BR_TempleBG.png", 683, 384, 0, templeLayer);
    addSprite("BR_Temple.png", 681, 359, 0, templeLayer);
    addSprite("BR_RedCloth.png", 683, 215, 0, templeLayer);
    photo = addSprite("BR_Photo.png", 683, 396, 0, templeLayer);
    templeCharacter = addSprite("BR_GarlandChar.png", 1002, 388, 0, templeLayer);
    // Places within the character sprite, which already wears the three garlands from the room
    // before.
    const Vec2 worn[4] = {{}, {89, 374}, {138, 327}, {54, 273}};
    for (int k = 1; k <= kGarlands; ++k) {
        addSprite(numbered("BR_Garland%d.png", k), worn[k].x, worn[k].y, 0, templeCharacter);
    }
    for (int k = 1; k <= kTempleObjects; ++k) {
        const Vec2 p = kTempleObjectPlaces[k];
        templeObjects[k] = addSprite(numbered("BR_TempleObj%d.png", k), p.x, p.y, 0, templeLayer);
        // Transparent, not hidden: each one marks the place of an offering and is named as the
        // drop target and the ghost of its step.
        templeObjects[k]->setOpacity(0);
    }
    templePanel = Layer::create();
    templeLayer->addChild(templePanel);
    addSprite("BR_Panel.png", 128, 383, 0, templePanel);
    for (int k = 1; k <= kTempleObjects; ++k) {
        const Vec2 p = kTempleThumbPlaces[k];
        Sprite* thumb = addSprite(numbered("BR_TempleObj%d.png", k), p.x, p.y, 0, templePanel);
        if (k == 1) {
            thumb->setTexture("BR_TempleObj1Thumb.png");
        }
        if (k == 2) {
            thumb->setPositionY(p.y * designScaleY - 30.0f);
        }
        // Only thumbnails 1 to 3 start visible. Later ones share the same part of the panel, so
        // two pages must not be shown together.
        if (k >= 4) {
            thumb->setScale(0.0f);
        }
        templeThumbs[k] = thumb;
    }
    // One sprite carries the copy of whichever thumbnail is dragged. It belongs to the scene at
    // order 20, above the room layers at 10, and is parked between drags.
    dragProxy = addSprite("dummydot.png", 0, 0, 20);
    dragProxy->setVisible(false);
    dragProxy->setPosition(stage::kParkPosition);
}

void BabyShowerRitual::buildSupdaRoom() {
    supdaLayer = Layer::create();
    supdaLayer->setScale(0.0f);
    addChild(supdaLayer, 10);
    addSprite("BR_SupdaBG.png", 683, 384, 0, supdaLayer);
    addSprite("BR_SupdaChar.png", 1084, 400, 0, supdaLayer);
    paalav = addSprite("BR_SupdaPalav.png", 1085, 420, 0, supdaLayer);
    supda = addSprite("BR_Supda.png", 613, 310, 0, supdaLayer);
    for (int k = 1; k <= kSupdaObjects; ++k) {
        const Vec2 p = kSupdaPlacedPlaces[k];
        supdaPlaced[k] = addSprite(numbered("BR_SupdaObj%d.png", k), p.x, p.y, 0, supdaLayer);
        supdaPlaced[k]->setVisible(false);
    }
    supdaPanel = Layer::create();
    supdaLayer->addChild(supdaPanel);
    addSprite("BR_Panel.png", 128, 383, 0, supdaPanel);
    for (int k = 1; k <= kSupdaObjects; ++k) {
        const Vec2 p = kSupdaToolPlaces[k];
        supdaTools[k] = addSprite(numbered("BR_SupdaObj%d.png", k), p.x, p.y, 0, supdaPanel);
    }
    counterButton = addSprite("BR_Button.png", 179, 182, 0, supdaLayer);
    counterButton->setVisible(false);
    counterLabel = Label::createWithTTF("01/05", "REDRESSED.TTF", 50);
    counterLabel->setTextColor(Color4B(103, 34, 12, 255));
    const Size button = counterButton->getContentSize();
    counterLabel->setPosition(button.width / 2.0f, button.height / 2.0f + 5.0f);
    counterButton->addChild(counterLabel);
    // Stands for the supda with all four objects in it. It stays hidden over the empty one until
    // fillSupda() makes the exchange.
    supdaBundle = addSprite("BR_SupdaItems.png", 624, 337, 0, supdaLayer);
    supdaBundle->setScale(1.2f * designScaleX, 1.2f * designScaleY);
    supdaBundle->setVisible(false);
}

// --- Drivers -----------------------------------------------------------------

void BabyShowerRitual::startWalk() {
    // Grows for 0.5 s, then slides down for 10 s, so the walk ends at 10.5 s. The two leg
    // pictures, half a second each for ten rounds, start after the same 0.5 s and stop with it.
    walkLayer->runAction(Sequence::create(ScaleTo::create(0.5f, 1.0f), MoveBy::create(10.0f, Vec2{0, -1200})));
    Animation* steps = Animation::create(0.5f, 10);
    steps->addSpriteFrameWithFile("BR_WalkLeg2.png");
    steps->addSpriteFrameWithFile("BR_WalkLeg3.png");
    walkLegs->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), Animate::create(steps),
                                         CallFunc::create([this] { walkLegs->setTexture("BR_WalkLeg1.png"); })));
    garlandLayer->runAction(
        Sequence::create(DelayTime::create(11.0f), ScaleTo::create(0.3f, 1.0f), CallFunc::create([this] {
                             // Sets the step directly once the garland room is fully open at 11.3
                             // s, then closes the walk layer hidden behind it.
                             currentStep = 8;
                             walkLayer->setScale(0.0f);
                         })));
}

void BabyShowerRitual::showMainThumb() {
    for (int k = 1; k <= kTempleObjects; ++k) {
        templeThumbs[k]->setScale(0.0f);
    }
    // Pages hold three: page 0 shows 1 to 3, page 1 shows 4 to 6, and page 2 starts at 7, where
    // the limit on k stops it after the last object. All are first set to scale 0, so no thumbnail
    // of the old page remains.
    const int first = thumbPage * 3 + 1;
    for (int k = first; k < first + 3 && k <= kTempleObjects; ++k) {
        if (k >= 1) {
            templeThumbs[k]->setScale(designScaleX, designScaleY);
        }
    }
}

// --- Hints -------------------------------------------------------------------

void BabyShowerRitual::hideHint() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
}

// --- Steps -----------------------------------------------------------------------

void BabyShowerRitual::describeSteps() {
    // Fills the table from sprites that buildStage() has already made; the rows keep pointers to
    // them. Rows with their own plan do not advance by themselves: their callback has to reach
    // completeStep().
    StepTable& steps = stepTable();
    using Test = ActivityOptions::DropTest;
    const Vec2 from{40 * designScaleX, -30 * designScaleY};
    const Vec2 onto{40 * designScaleX, 0};
    const StepHint toTarget = StepHint::toolToTarget(from, onto);

    // Outside: the kumkum and the water pour on contact.
    StepRow& kumkum = steps.add(1, kTexts[1]);
    kumkum.tools = {{.id = 1, .node = kumkumBag, .dragOffset = {0, 50 * designScaleY}}};
    kumkum.target = DropTarget::box(kumkumMark);
    kumkum.drop = Test::TouchMoved;
    kumkum.plan = SuccessPlan::own();
    kumkum.onSuccess = [this](const StepDrop&) { pourKumkum(); };
    kumkum.hint = toTarget;
    kumkum.bringIn = {Arrival::slide(kumkumBag, design(977, 265))};

    StepRow& water = steps.add(2, kTexts[2]);
    water.tools = {{.id = 2, .node = kalash, .dragOffset = {0, 50 * designScaleY}}};
    water.target = DropTarget::box(kumkumMark);
    water.drop = Test::TouchMoved;
    water.plan = SuccessPlan::own();
    water.onSuccess = [this](const StepDrop&) { pourWater(); };
    water.hint = toTarget;
    water.bringIn = {Arrival::slide(kalash, design(935, 220))};

    StepRow& doorRow = steps.add(3, kTexts[3]);
    doorRow.gesture = StepRow::Gesture::Tap;
    doorRow.tools = {{.id = 3, .node = door}};
    doorRow.plan = SuccessPlan::own();
    doorRow.onSuccess = [this](const StepDrop&) { openDoor(); };
    doorRow.hint = StepHint::press(StagePoint::of(door, from));

    // The mother's feet, let go over the plate, the cloth and a spot.
    struct Feet {
        DropTarget target;
        Vec2 rest;
        StepHint hint;
    };
    const Feet feet[3] = {
        {DropTarget::box(kumkumPlate), design(693, 413), toTarget},
        {DropTarget::box(cloth), design(929, 358), toTarget},
        {DropTarget::rect(1080, 122, 87, 55), design(1132, 358),
         StepHint::oneWay(StagePoint::tool(from), StagePoint::at(design(1144, 142)))},
    };
    // The same sprite is the tool in steps 4, 5 and 6. It is not marked used, so it can be picked
    // again in the next step.
    for (int k = 0; k < 3; ++k) {
        const int step = 4 + k;
        StepRow& row = steps.add(step, kTexts[step]);
        StepTool mother{.id = step, .node = character};
        mother.markedUsed = false;
        if (step == 4) {
            // In front of the house from her first pick on.
            mother.heldZ = 1;
            mother.zAfterMiss = 0;
        }
        row.tools = {mother};
        row.target = feet[k].target;
        row.drop = Test::TouchEnded;
        row.plan = SuccessPlan::own();
        // Copied for the callback, because `feet` is gone by the time the drop happens.
        const Vec2 rest = feet[k].rest;
        row.onSuccess = [this, step, rest](const StepDrop&) { restMother(step, rest); };
        row.hint = feet[k].hint;
    }
    // Set after the loop because row 5 is created inside it.
    steps.find(5)->bringIn = {Arrival::slide(cloth, design(927, 155))};

    StepRow& walk = steps.add(7, kTexts[7]);
    walk.gesture = StepRow::Gesture::Own;
    walk.onEntry = [this] { startWalk(); };

    // The garland room: thumbnail 1 fits spot 1 only, 2 and 3 either of
    // spots 2 and 3; a spot is taken from its drop on. No hint, no voice
    // until a piece is lifted away.
    StepRow& garlands = steps.add(8, kTexts[8]);
    garlands.hintAtStart = false;
    auto spot = [](Sprite* s) {
        return DropTarget::box(s).openWhile(DropTarget::OpenWhile::Untagged).marks(DropTarget::Mark::Tag);
    };
    for (int k = 1; k <= kGarlands; ++k) {
        StepTool garland{.id = k, .node = garlandThumbs[k]};
        // The touch is tested against the round frame, not the garland picture, so the whole
        // button lifts it.
        garland.hitNode = garlandFrames[k];
        garland.needsLive = false;
        garland.markedUsed = false;
        garland.targets = k == 1 ? std::vector<DropTarget>{spot(garlandSpots[1])}
                                 : std::vector<DropTarget>{spot(garlandSpots[2]), spot(garlandSpots[3])};
        garlands.tools.push_back(garland);
    }
    garlands.drop = Test::TouchMoved;
    garlands.placements = kGarlands;
    garlands.plan.then = SuccessPlan::Then::Hide;
    garlands.plan.revealTarget = true;
    garlands.plan.putSoundDelay.reset();
    garlands.plan.burst = false;
    // The step does not move on with the last drop; leaveGarlandRoom() sets it to 9 after the
    // third garland has been placed.
    garlands.plan.advance = SuccessPlan::Advance::ByScene;
    garlands.onSuccess = [this](const StepDrop& drop) {
        ++garlandCount;
        if (drop.completesStep) {
            leaveGarlandRoom();
        }
    };

    // The temple: copies of the paged thumbnails, let go over their places.
    SuccessPlan offering;
    offering.motion = SuccessPlan::Motion::Jump;
    offering.jumpHeight = 50.0f;
    offering.then = SuccessPlan::Then::Park;
    offering.putSoundDelay.reset();
    offering.advance = SuccessPlan::Advance::AtDrop;
    for (int k = 1; k <= kTempleObjects; ++k) {
        // Object 1 is step 9 and object 7 is step 15, so offered() can work out the page from the
        // step number alone.
        const int step = 8 + k;
        StepRow& row = steps.add(step, kTexts[step]);
        StepTool thumb{.id = step, .node = dragProxy};
        thumb.hitNode = templeThumbs[k];
        // The thumbnail is what the finger hits, but the proxy is what moves. The thumbnail is
        // hidden while its copy is out and is then left at opacity 150 as used.
        thumb.copy = DragCopy{.proxy = dragProxy,
                              .picture = numbered("BR_TempleObj%d.png", k),
                              .hiddenWhileOut = templeThumbs[k],
                              .usedOpacity = 150};
        thumb.ghosts = {templeObjects[k]};
        thumb.pickSound = "";
        row.tools = {thumb};
        // The tag closes the place after its drop, as with the garland spots, so an offering
        // cannot be taken twice.
        row.target = spot(templeObjects[k]);
        row.drop = Test::TouchEnded;
        row.plan = offering;
        row.hint = StepHint::toolToTarget(from, from);
        // Step 9 waits for the child; the next ones hint 0.3 s after the drop.
        row.hintAtStart = step != 9;
        row.hintDelay = 0.3f;
        row.onSuccess = [this](const StepDrop& drop) { offered(drop.step); };
    }

    // The aarti: 150 moves of the thali over the photo, counted across drags.
    Sprite* thali = templeObjects[kTempleObjects];
    StepRow& aarti = steps.add(16, kTexts[16]);
    // The hint is left to offered(), which asks for it when the panel has gone.
    aarti.hintAtStart = false;
    aarti.gesture = StepRow::Gesture::Rub;
    StepTool plate{.id = 16, .node = thali};
    plate.heldZ = 10;
    plate.pickSound = "";
    aarti.tools = {plate};
    // The table keeps the address of the member, so the count lasts from one drag to the next and
    // must not be moved into a local.
    aarti.rubCount = &rubCount;
    aarti.rubMoves = kAartiMoves;
    aarti.rubOver = photo;
    aarti.plan = SuccessPlan::own();
    aarti.onSuccess = [this](const StepDrop&) { endAarti(); };
    aarti.hint = StepHint::oneWay(StagePoint::at(design(284, 141)), StagePoint::of(photo, from));

    // The supda room: four objects into the supda, any order.
    StepRow& objects = steps.add(17, kTexts[17]);
    objects.onEntry = [this] {
        supdaLayer->runAction(
            Sequence::create(DelayTime::create(0.5f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
    };
    for (int k = 1; k <= kSupdaObjects; ++k) {
        StepTool object{.id = k, .node = supdaTools[k], .dragOffset = {0, 30 * designScaleY}};
        // Ids run from 1 to 4 and all four tools share one target. The object lands on its own
        // place, and revealing supdaPlaced[k] there is also what tells hintNow that it is done.
        object.needsLive = false;
        object.markedUsed = false;
        object.pickSound = "";
        object.landOn = StagePoint::of(supdaPlaced[k]);
        object.reveals = {supdaPlaced[k]};
        objects.tools.push_back(object);
    }
    objects.target = DropTarget::box(supda);
    objects.drop = Test::TouchEnded;
    objects.placements = kSupdaObjects;
    objects.plan.holdGate = 0.5f;
    objects.plan.putSoundDelay.reset();
    // fillSupda() completes the step after the fourth object, once the filled supda has taken the
    // place of the empty one.
    objects.plan.advance = SuccessPlan::Advance::ByScene;
    objects.onSuccess = [this](const StepDrop& drop) {
        ++supdaCount;
        if (drop.completesStep) {
            fillSupda();
        }
    };
    objects.hintNow = [this, from] {
        // Points at the first object not yet placed. With 1 and 3 in the supda, for example, it
        // shows 2.
        for (int k = 1; k <= kSupdaObjects; ++k) {
            if (!supdaPlaced[k]->isVisible()) {
                return StepHint::oneWay(StagePoint::of(supdaTools[k], from), StagePoint::of(supda, from));
            }
        }
        return StepHint::none();
    };

    // Five moves of the filled supda between its place and the paalav; a
    // missed one stays where it was let go.
    for (int step = 18; step <= kLastStep; ++step) {
        // Even steps carry the supda to the paalav, odd ones bring it back: 18 out, 19 back, 20
        // out. The return point must match where fillSupda() leaves the bundle.
        const bool toPaalav = step % 2 == 0;
        StepRow& row = steps.add(step, step == 18 ? kTexts[18] : "");
        StepTool bundle{.id = step, .node = supdaBundle};
        bundle.needsLive = false;
        bundle.markedUsed = false;
        bundle.pickSound = "";
        bundle.landOn = StagePoint::at(toPaalav ? design(1104, 434) : design(844, 510));
        row.tools = {bundle};
        row.target = DropTarget::box(toPaalav ? paalav : supda);
        row.drop = Test::TouchEnded;
        row.missStays = true;
        row.plan.then = SuccessPlan::Then::Stay;
        row.plan.putSoundDelay.reset();
        row.plan.holdGate = toPaalav ? 0.0f : 1.0f;
        row.plan.burstAt = StagePoint::of(toPaalav ? paalav : supda);
        const StagePoint place = StagePoint::of(supda, from);
        // A local point that hides the `cloth` sprite of the outdoor scene within this loop.
        const StagePoint cloth = StagePoint::at(design(1110, 422));
        row.hint = toPaalav ? StepHint::oneWay(place, cloth) : StepHint::oneWay(cloth, place);
        row.onSuccess = [this](const StepDrop& drop) {
            // Raised before the label is written, so the counter includes the move just made. The
            // level finishes on the last step's drop.
            ++transferCount;
            showCounter();
            if (drop.step == kLastStep) {
                finishLevel(1.0f, backgroundSprite->getPosition(), 0.5f);
            }
        };
    }
}

void BabyShowerRitual::onPicked(int step, const StepTool& tool) {
    // Garland and supda ids both start from 1, so each room stores its pick in a field of its own.
    // Other steps record nothing here.
    if (step == 17) {
        pickedSupdaObject = tool.id;
    } else if (step == 8) {
        pickedTool = tool.id;
    }
}

// --- Own successes ---------------------------------------------------------------

void BabyShowerRitual::openDoor() {
    door->setTexture("BR_Door2.png");
    // The open picture needs another centre, so the door moves 164 design units to the left when
    // its texture changes.
    door->setPosition(design(532, 477));
    // Step 4 begins only when the mother has reached the doorway, 1 s later, so she cannot be
    // picked on her way.
    character->runAction(
        Sequence::create(MoveTo::create(1.0f, design(691, 459)), CallFunc::create([this] { completeStep(3); })));
}

void BabyShowerRitual::restMother(int step, Vec2 rest) {
    // The gate is held for 0.8 s, well beyond the 0.3 s slide, and the step is completed when she
    // is at rest. Step 4 changes her feet after the plate; steps 5 and 6 show the print, which the
    // second time is already there.
    holdGate(0.8f);
    character->runAction(Sequence::create(MoveTo::create(0.3f, rest), CallFunc::create([this, step] {
                                              if (step == 4) {
                                                  characterLeg->setTexture("BR_Leg2.png");
                                              } else {
                                                  footPrint->setVisible(true);
                                              }
                                              completeStep(step);
                                          })));
}

// The bag tips for 0.5 s, pours for 2.0 s and leaves in 0.5 s, so the step ends at 3.0 s. The mark
// fades in from 0.5 to 2.7 s, when the sound and the sparkle stop too.
void BabyShowerRitual::pourKumkum() {
    playTimedLoop("3_Water.mp3", true, 2.7f);
    kumkumBag->setRotation(0);
    kumkumBag->runAction(Sequence::create(
        MoveTo::create(0.3f, design(791, 304)), CallFunc::create([this] { kumkumBag->setTexture("BR_KankuBag2.png"); }),
        DelayTime::create(0.2f), CallFunc::create([this] { kumkumBag->setTexture("BR_KankuBag3.png"); }),
        DelayTime::create(2.0f), MoveBy::create(0.5f, Vec2{1500 * designScaleX, 0}),
        CallFunc::create([this] { completeStep(1); })));
    kumkumMark->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(2.2f)));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(kumkumMark->getPosition(), false, 2.7f);
    }
}

void BabyShowerRitual::pourWater() {
    playTimedLoop("3_Water.mp3", true, 2.7f);
    kalash->setRotation(0);
    // The callback keeps the bare pointer and reads it later, so only string literals or other
    // lasting text may be passed.
    auto picture = [this](const char* file) { return CallFunc::create([this, file] { kalash->setTexture(file); }); };
    kalash->runAction(Sequence::create(MoveTo::create(0.3f, design(751, 358)), picture("TW_Kalash2.png"),
                                       DelayTime::create(0.2f), picture("TW_Kalash3.png"), DelayTime::create(2.0f),
                                       picture("TW_Kalash2.png"), DelayTime::create(0.2f), picture("TW_Kalash1.png"),
                                       MoveBy::create(0.5f, Vec2{1500 * designScaleX, 0}),
                                       CallFunc::create([this] { completeStep(2); })));
    // The water shows from 0.5 s and is gone at 3.2 s, when the kalash has left and the step
    // completes.
    plateWater->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(2.2f), FadeOut::create(0.5f)));
    // Crosses with the fade of the dry mark below: same delay, same 2.2 s, so one picture turns
    // into the other without a gap.
    wetKumkum->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(2.2f)));
    kumkumMark->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(2.2f)));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(kumkumMark->getPosition(), false, 2.7f);
    }
}

void BabyShowerRitual::leaveGarlandRoom() {
    // The background does not change; it only carries the 0.3 s timer that moves the scene on to
    // step 9.
    backgroundSprite->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { currentStep = 9; })));
    garlandPanel->runAction(Sequence::create(
        DelayTime::create(0.5f), EaseBackOut::create(MoveTo::create(1.0f, Vec2{-300, 0})), CallFunc::create([this] {
            garlandCharacter->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, Vec2{400, 0})));
            for (int s = 1; s <= kGarlands; ++s) {
                garlandSpots[s]->runAction(
                    Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, Vec2{400, 0})));
            }
        })));
    // The panel needs until 1.5 s to leave. The garland room then shrinks until 2.0 s, and the
    // temple starts growing at that moment, so the two do not overlap.
    garlandLayer->runAction(
        Sequence::create(DelayTime::create(1.5f), EaseBackOut::create(ScaleTo::create(0.5f, 0.0f))));
    templeLayer->runAction(Sequence::create(DelayTime::create(2.0f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
}

void BabyShowerRitual::offered(int step) {
    // The step passed in is the one just done: 11 is the third object and ends page 0, 14 is the
    // sixth and ends page 1.
    if (step == 11) {
        thumbPage = 1;
    } else if (step == 14) {
        thumbPage = 2;
    }
    showMainThumb();
    // After the seventh offering the thali itself is dragged, so the panel is taken away first and
    // the hint waits until it has gone.
    if (step == 15) {
        // The panel leaves, then the aarti's hint.
        templePanel->runAction(
            Sequence::create(EaseBackOut::create(MoveBy::create(1.0f, Vec2{-1500 * designScaleX, 0})),
                             CallFunc::create([this] { showHint(); })));
    }
}

void BabyShowerRitual::endAarti() {
    Sprite* thali = templeObjects[kTempleObjects];
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), false, 0.0f);
    }
    // Returns the thali to its place in the table of temple objects, wherever the last rub left
    // it. The temple closes after that move, and completing step 16 opens the supda room.
    thali->runAction(MoveTo::create(0.5f, design(268, 174)));
    templeLayer->runAction(Sequence::create(DelayTime::create(0.5f), EaseBackIn::create(ScaleTo::create(0.5f, 0.0f)),
                                            CallFunc::create([this] { completeStep(16); })));
}

void BabyShowerRitual::fillSupda() {
    supdaPanel->runAction(
        Sequence::create(DelayTime::create(0.3f), EaseBackIn::create(MoveBy::create(0.5f, Vec2{-500, 0}))));
    // The empty supda and the filled bundle move and shrink with the same delay and time, so the
    // exchange between them cannot be seen as a jump.
    supda->runAction(Sequence::create(
        DelayTime::create(0.3f), Spawn::create(MoveTo::create(0.5f, design(833, 503)),
                                               ScaleTo::create(0.5f, 0.65f * designScaleX, 0.65f * designScaleY))));
    supdaBundle->runAction(Sequence::create(
        DelayTime::create(0.3f), Spawn::create(MoveTo::create(0.5f, design(844, 510)),
                                               ScaleTo::create(0.5f, 0.85f * designScaleX, 0.85f * designScaleY))));
    backgroundSprite->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
                                                     for (int s = 1; s <= kSupdaObjects; ++s) {
                                                         // Scaled to nothing but still flagged visible, so
                                                         // the hint of step 17 goes on counting them as
                                                         // placed.
                                                         supdaPlaced[s]->setScale(0.0f);
                                                     }
                                                     // Shown at 0.3 s, as the slide starts. Steps 18 and
                                                     // later pick this sprite, so it has to be visible
                                                     // before step 17 completes.
                                                     supdaBundle->setVisible(true);
                                                     counterButton->setVisible(true);
                                                     completeStep(17);
                                                 })));
}

// The zero in front is fixed text, which suits counts of one digit: the fifth move gives 05/05.
void BabyShowerRitual::showCounter() { counterLabel->setString(numbered("0%d/05", transferCount)); }
