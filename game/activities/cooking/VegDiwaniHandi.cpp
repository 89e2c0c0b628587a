/*
 * Lays out a cooking dish as sprites and a table of steps, and plays the animations that belong to
 * this dish alone. buildStage has to run before describeSteps, because the rows take the sprite
 * pointers as they are at that moment. A row says what slides in, what is dragged where and what a
 * good drop starts; gravyBack and gheeIn are such drops and end their steps themselves. The
 * sprites are the shared state: one step fades or shows a piece, a later one hides it again.
 */
#include "activities/cooking/VegDiwaniHandi.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

struct Vegetable {
    const char* file;
    const char* text;
    Vec2 entry;
    Vec2 inPan;
};

// The order here is the order of the steps: entry i becomes step 25 + i, so the beans, entry 3,
// are step 28. One more entry would run into step 29.
constexpr std::array<Vegetable, VegDiwaniHandi::kVegetables> kVegetableSteps{{
    {"VDH_Carrot.png", "add carrot", {1080, 286}, {682, 378}},
    {"VDH_Peas.png", "add peas", {1072, 300}, {679, 392}},
    {"VDH_Flower.png", "add cauliflower", {1083, 311}, {694, 401}},
    {"VDH_Beans.png", "add beans into pan", {1082, 315}, {673, 413}},
}};

// The hint of both spice rounds starts at the third bowl while it is there.
constexpr int kFirstHintedSpice = 3;

}  // namespace

// --- Stage -----------------------------------------------------------------------

void VegDiwaniHandi::buildStage() {
    // The order of these calls matters where one piece hangs on another: buildPan must come before
    // panSabji and buildWhiteBowl before whiteBowlSabji, since each child is given its parent's
    // pointer.
    buildProbe();
    buildKitchen();
    buildPan();
    buildGravyPieces();
    for (std::size_t i = 0; i < vegetables.size(); ++i) {
        vegetables[i] = addOffStage(kVegetableSteps[i].file, kVegetableSteps[i].entry, 1.0f);
    }
    buildWoodenSpoon();
    gheeBowl = addOffStage("VDH_GheeBowl.png", {1080, 303}, 1.0f);
    gheeSpoon = addOffStage("VDH_GheeSpoon.png", {1187, 377}, 1.0f);
    // In the pan from the start but at opacity 0: gheeIn fades it in, and the stirring of step 34
    // fades it out.
    panGhee = addSprite("VDH_Ghee.png", 672, 395);
    panGhee->setOpacity(0);
    buildWhiteBowl();
    // A child of the bowl, so the served sabji travels with it in the last step without a move of
    // its own.
    whiteBowlSabji = addSprite("VDH_GravyMixture.png", 139, 95, 0, whiteBowlBack);
    whiteBowlSabji->setOpacity(0);
    buildLadle();
    panPourStream = addSprite("VDH_LiquidGravy.png", 609, 442);
    panPourStream->setScale(-designScaleX, designScaleY);
    panPourStream->setVisible(false);
    buildMixer();
    buildSpiceBowls(groundSpices(), spiceBowls);
    buildSpices(groundSpices(), panSpices);
    buildSpiceBowls(wholeSpices(), gravySpiceBowls);
    buildSpices(wholeSpices(), panSpiceHeaps);
    panSabji = addSprite("VDH_GravyMixture.png", 297, 82, 0, pan);
    panSabji->setScale(1.1f * designScaleX, 1.1f * designScaleY);
    panSabji->setOpacity(0);
    buildCarriedSpice();
    buildSaltBottle();
    buildSaltParticles();
    cream = addOffStage("VDH_Cream.png", {1130, 295}, 1.0f);
    // Above the top edge: it falls onto the served bowl.
    garnish = addSprite("VDH_Leaf.png", 665, 1200);
}

// --- Steps -----------------------------------------------------------------------

void VegDiwaniHandi::describeSteps() {
    describeGravy();
    describeSabji();
}

// Fills rows 23 to 35. The handlers run after this method has returned, so they capture `this` and
// no local by reference.
void VegDiwaniHandi::describeSabji() {
    const kit::KitValues& v = kitValues();
    StepTable& steps = stepTable();
    const DropTarget panDrop = panRect();
    auto slide = [this](Node* node, Vec2 place) { return Arrival::slide(node, design(place.x, place.y)); };

    StepRow& burner = steps.add(23, "switch on the stove");
    burner.gesture = StepRow::Gesture::Tap;
    // The switch-on tap hides no hint; the next entry does.
    burner.tools = {{.id = 1, .node = stoveSwitch, .pickSound = std::string{}, .hidesHints = false}};
    burner.plan = SuccessPlan::own();
    burner.onSuccess = [this](const StepDrop&) {
        kit::switchStove(*this, stoveSwitch, kit::SwitchWay::On, kitValues().stoveSwitch, nullptr, completion(23));
    };
    burner.hint = StepHint::press(StagePoint::at(design(813, 221)));
    burner.bringIn = {Arrival::slide(stove, design(v.stove.x, v.stove.y), 0.3f, 0.5f),
                      Arrival::slide(stoveSwitch, design(v.stoveSwitch.place.x, v.stoveSwitch.place.y), 0.3f, 0.5f),
                      Arrival::slide(pan, design(v.pan.x, v.pan.y), 0.3f, 0.5f)};
    burner.onEntry = [this] { stoveSwitch->setVisible(false); };

    oilAgainFrom(describeOil(24, "add oil into pan", 5.0f, kit::PourAdvance::Gate), {72, 366});

    const Vec2 bowlsAway = offStage({1080, 294}, 1.0f);
    for (std::size_t i = 0; i < vegetables.size(); ++i) {
        const Vegetable& veg = kVegetableSteps[i];
        StepRow& row = describeIntoPan(25 + static_cast<int>(i), veg.text, vegetables[i], veg.inPan,
                                       {sideBowlBack, sideBowlFront}, bowlsAway);
        row.bringIn = {slide(sideBowlBack, {1080, 294}), slide(sideBowlFront, {1080, 294}),
                       slide(vegetables[i], veg.entry)};
    }

    StepRow& gravy = steps.add(29, "add pury into pan");
    // The back half is the tool and the front half follows it, or the bowl would come apart in the
    // drag. The probe offset is scaled like the picture, so it keeps to the same spot of the bowl.
    gravy.tools = {{.id = 1,
                    .node = whiteBowlBack,
                    .useProbe = true,
                    .probeOffset = {-10.0f * designScaleX, -30.0f * designScaleY},
                    .followers = {{whiteBowlFront}}}};
    gravy.target = panDrop;
    gravy.plan = SuccessPlan::own();
    gravy.onSuccess = [this](const StepDrop&) { gravyBack(); };
    gravy.hint = StepHint::oneWay(StagePoint::of(whiteBowlBack), panPoint());

    StepRow& ghee = steps.add(30, "add ghee");
    ghee.tools = {{.id = 1, .node = gheeSpoon}};
    ghee.target = panDrop;
    ghee.plan = SuccessPlan::own();
    ghee.onSuccess = [this](const StepDrop&) { gheeIn(); };
    ghee.hint = StepHint::oneWay(StagePoint::of(gheeSpoon), panPoint());
    ghee.bringIn = {slide(gheeBowl, {1080, 303}), slide(gheeSpoon, {1187, 377})};

    // The two spice rounds differ in their bowls, heaps and counters. The arrays are copied, so
    // the sprites must be built by now; index and count point at members, which outlive this
    // method as locals would not.
    auto round = [this, panDrop](std::array<Sprite*, kSpices> bowls, std::array<Sprite*, kSpices> heaps, int* index,
                                 int* count) {
        SpiceRound r;
        r.bowls = bowls;
        r.heaps = heaps;
        r.targets.fill(panDrop);
        r.index = index;
        r.count = count;
        r.hintTo = panPoint();
        r.firstHinted = kFirstHintedSpice;
        return r;
    };
    describeSpiceRound(31, "add some spices", round(spiceBowls, panSpices, &spiceIndex, &spiceCount)).bringIn =
        spiceBowlsIn(groundSpices(), spiceBowls);
    describeSpiceRound(32, "add some spices", round(gravySpiceBowls, panSpiceHeaps, &gravySpiceIndex, &gravySpiceCount))
        .bringIn = spiceBowlsIn(wholeSpices(), gravySpiceBowls);

    SaltShake salt;
    salt.target = panDrop;
    salt.pourAt = design(736, 527);
    salt.shakeTo = design(745, 549);
    salt.burstAt = StagePoint::of(panOil);
    // A hidden node keeps its position, so the burst at panOil still has its place after the oil
    // is gone.
    salt.onDrop = [this] {
        panOil->setVisible(false);
        fryingOil->setVisible(false);
    };
    StepRow& salting = describeSalt(33, "put some salt", salt);
    salting.hint = StepHint::oneWay(StagePoint::of(saltBottle), panPoint());
    salting.bringIn = {slide(saltBottle, {1073, 315})};

    StirStep sabji;
    sabji.tool = woodenSpoon;
    sabji.probeOffset = v.stirProbePlain;
    sabji.stir = countDown(panGravy);
    sabji.stir.partners = {{panSabji, 1, 255}};
    // The vegetables, the ghee and the spices sink into the gravy with it.
    sabji.stir.onStep = [this] {
        // Taken from the gravy and not from each piece, so they all fade in step whatever opacity
        // they had: a gravy at 200 puts them at 199.
        const int sunk = panGravy->getOpacity() - 1;
        for (Sprite* s : vegetables) {
            s->setOpacity(sunk);
        }
        panGhee->setOpacity(sunk);
        for (Sprite* s : panSpices) {
            s->setOpacity(sunk);
        }
        for (Sprite* s : panSpiceHeaps) {
            s->setOpacity(sunk);
        }
    };
    sabji.home = offStage({248, 343}, -1.0f);
    sabji.burstAt = StagePoint::of(panGravy);
    StepRow& stir = describeStir(34, "stir the gravy", sabji);
    stir.hint = StepHint::oneWay(StagePoint::of(woodenSpoon), panPoint());
    stir.bringIn = {slide(woodenSpoon, {248, 343})};

    // The times follow on one another: the sabji fades out of the pan and into the bowl from 0.5
    // to 2.5 s; at 3.0 s the cream, the garnish and the bowl set off, and the garnish lands last,
    // at 3.5 s.
    Serving serving;
    serving.target = DropTarget::rect(178, 330, 207, 36);
    serving.popupAfter = 2.5f;
    serving.stoveAdvances = true;
    serving.onDrop = [this] {
        panSabji->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(2.0f)));
        whiteBowlSabji->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(2.0f)));
        cream->runAction(Sequence::create(DelayTime::create(3.0f), MoveTo::create(0.3f, design(1130, 295))));
        garnish->runAction(
            Sequence::create(DelayTime::create(3.0f), JumpTo::create(0.5f, design(665, 356), 100.0f, 1)));
        for (Node* half : {whiteBowlBack, whiteBowlFront}) {
            half->runAction(Sequence::create(DelayTime::create(3.0f), MoveTo::create(0.3f, design(678, 312))));
        }
    };
    StepRow& serve = describeServing(35, "put sabji into bowl", serving);
    serve.hint = StepHint::oneWay(StagePoint::of(pan), StagePoint::at(design(284, 295)));
    serve.bringIn = {slide(whiteBowlBack, {287, 312}), slide(whiteBowlFront, {287, 312})};
}

// --- What is the dish's own ----------------------------------------------------------

bool VegDiwaniHandi::onStepTouchBegan(const Vec2& point) {
    // The base has the first say. After it, step 23 answers true for a touch that switchTakesTap
    // refuses and false for one it accepts; the other steps answer false.
    if (HandiDish::onStepTouchBegan(point)) {
        return true;
    }
    return currentStep == 23 && !kit::switchTakesTap(stoveSwitch, point, kit::SwitchWay::On);
}

// The base runs first, so the z order set here is the one that stays during the drag.
void VegDiwaniHandi::onDragged(int step, const Vec2& point) {
    HandiDish::onDragged(step, point);
    if (step == 24) {
        oilBottle->setLocalZOrder(2);
    } else if (step == 30) {
        gheeSpoon->setLocalZOrder(1);
    }
}

// Pours the gravy back. The bowl needs 0.3 s to tilt over the pan, 3.0 s to pour, 0.3 s to return
// and 0.3 s to leave, 3.9 s in all. Its content fades, the pan's gravy grows and the stream shows
// during the same 3.0 s, so one empties as the other fills.
void VegDiwaniHandi::gravyBack() {
    playTimedLoop("3_Water.mp3", true, 3.3f);
    whiteBowlGravy->runAction(Sequence::create(DelayTime::create(0.3f), FadeOut::create(3.0f)));
    for (Node* half : {whiteBowlBack, whiteBowlFront}) {
        half->runAction(
            Sequence::create({Spawn::create(MoveTo::create(0.3f, design(468, 510)), RotateTo::create(0.3f, 50.0f)),
                              DelayTime::create(3.0f),
                              Spawn::create(MoveTo::create(0.3f, design(287, 312)), RotateTo::create(0.3f, 0.0f)),
                              MoveTo::create(0.3f, offStage({287, 312}, -1.0f))}));
    }
    panGravy->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(3.0f, designScaleX, designScaleY)));
    panPourStream->runAction(
        Sequence::create(DelayTime::create(0.3f), Show::create(), DelayTime::create(3.0f), Hide::create()));
    // Longer than the bowl's 3.9 s, so the next step does not begin with the bowl still on its way
    // out.
    advanceAfterGate(29, 4.3f);
}

void VegDiwaniHandi::gheeIn() {
    playTimedLoop("PourLiquid.mp3", true, 3.3f);
    gheeSpoon->runAction(
        Sequence::create({MoveTo::create(0.3f, design(802, 425)), DelayTime::create(2.0f),
                          MoveTo::create(0.5f, design(1187, 377)), MoveTo::create(0.5f, offStage({1187, 377}, 1.0f))}));
    panGhee->runAction(Sequence::create(DelayTime::create(0.3f), FadeIn::create(2.0f)));
    // The step ends inside the bowl's sequence, at 3.3 s; stopping the bowl's actions earlier
    // would leave step 30 open.
    gheeBowl->runAction(Sequence::create(DelayTime::create(2.8f), MoveTo::create(0.5f, offStage({1080, 303}, 1.0f)),
                                         CallFunc::create([this] { completeStep(30); })));
    holdGate(2.8f);
    // At 2.3 s the ghee is fully shown: 0.3 s of delay and 2.0 s of fading.
    burst(panGhee->getPosition(), 2.3f);
}
