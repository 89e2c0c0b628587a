// The gravy's pieces of the two handi dishes, in slices of their creation
// order, and the frame options both dishes share.

#include <string>

#include "activities/cooking/HandiDish.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

// Window units beside its place where a piece waits for its step.
constexpr float kOffStage = 1000.0f;

// Joins prefix, number and extension, so numbered("VDH_Bowl", 2) gives "VDH_Bowl2.png".
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n) + ".png"; }

}  // namespace

// Runs while the base class is being built, before differences_ is set, so it has to read its
// argument and not the member. Only the screen name and the hint after entry vary between dishes.
ActivityOptions HandiDish::frameOptions(const GravyDifferences& differences) {
    ActivityOptions o;
    o.screenName = differences.screenName;
    o.backgroundPicture = "PuriMaking_Bg.png";
    o.particleZ = 100;
    o.hintZ = 99;
    o.driver = ActivityOptions::Driver::ToolEntry;
    o.hintAfterEntry = differences.hintAfterEntry;
    o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
    o.dropTest = ActivityOptions::DropTest::TouchMoved;
    o.usedToolsByOpacity = false;
    o.timerIsProbe = true;
    o.voiceReadsTextWhenSpoken = true;
    o.backKey = ActivityOptions::BackKey::Empty;
    return o;
}

HandiDish::HandiDish(const GravyDifferences& differences)
    : ActivityScene(frameOptions(differences)), differences_(differences) {}

const kit::KitValues& HandiDish::kitValues() { return kit::handiKit(); }

// The place is in design units, but the shift is added after the conversion, in window units: side
// -1 puts {248, 288} 1000 units to the left of its converted point, side 1 to the right. The
// height stays, so a piece can slide in level.
Vec2 HandiDish::offStage(Vec2 place, float side) const {
    return design(place.x, place.y) + Vec2{side * kOffStage, 0.0f};
}

// The sprite is created at its place and then moved aside at once. The shift is worked out in the
// dish's own space, so it suits pieces that are direct children of the dish.
Sprite* HandiDish::addOffStage(const std::string& file, Vec2 place, float side, int z, Node* parent) {
    Sprite* sprite = addSprite(file, place.x, place.y, z, parent);
    sprite->setPosition(offStage(place, side));
    return sprite;
}

DropTarget HandiDish::panRect() const {
    const kit::DesignRect& r = kitValues().panDrop;
    return DropTarget::rect(r.x, r.y, r.w, r.h);
}

// mixerContent fills two roles: knobOn animates it, and knobTakesTap refuses an On tap while it
// still runs actions. The pointers are read at the call, so buildMixer has to run first.
kit::MixerNodes HandiDish::mixer() const { return {mixerKnob, mixerContent, mixerContent}; }

void HandiDish::buildProbe() {
    timerNode->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    timerNode->setPosition(stage::kParkPosition);
}

void HandiDish::buildKitchen() {
    const kit::KitValues& v = kitValues();
    stove = addSprite("PUM_GasStove.png", v.stove.x, v.stove.y);
    stoveSwitch = addSprite("PUM_Switch.png", v.stoveSwitch.place.x, v.stoveSwitch.place.y);
    // Hidden stands for off: switchTakesTap accepts an On tap only while this sprite is invisible,
    // and switchStove then shows it.
    stoveSwitch->setVisible(false);
}

void HandiDish::buildPan() {
    const kit::KitValues& v = kitValues();
    pan = addSprite("VDH_Pan.png", v.pan.x, v.pan.y);
    panOil = addSprite("VDH_PanOil.png", v.panOil.x, v.panOil.y);
    // At scale 0 nothing is drawn, yet the node keeps its position, which describeIntoPan uses as
    // the point of its burst.
    panOil->setScale(0.0f);
}

void HandiDish::buildGravyPieces() {
    const kit::KitValues& v = kitValues();
    sideBowlBack = addSprite(numbered("VDH_Bowl", 1), 1080, 294, differences_.sideBowlBackZ);
    // The front half has z 2, so siblings with a lower z are drawn behind it and seem to lie in
    // the bowl.
    sideBowlFront = addSprite(numbered("VDH_Bowl", 2), 1080, 294, 2);
    onion = addSprite("VDH_Onion.png", 1076, 298);
    fryingOil = addSprite("VDH_PanOil.png", 678, 383);
    // Opacity 0 and not setVisible(false), because a fade changes only the opacity and would leave
    // a hidden node unseen.
    fryingOil->setOpacity(0);
    oilBottle = addSprite("PUM_OilBottle2.png", v.oil.bottleHome.x, v.oil.bottleHome.y);
    oilBottle->setRotation(-78.0f);
    oilStream = addSprite("PUM_OilAnim1.png", v.oil.streamAt.x, v.oil.streamAt.y);
    oilStream->setVisible(false);
    ingredientBowlBack = addOffStage(numbered("VDH_Bowl", 1), {248, 288}, -1.0f);
    ingredientBowlFront = addOffStage(numbered("VDH_Bowl", 2), {248, 288}, -1.0f, 2);
    const char* files[kIngredients] = {"VDH_Cashew.png", "VDH_Tomatoes.png",  "VDH_Ginger.png",
                                       "VDH_Garlic.png", "VDH_RedChilly.png", "VDH_GreenChilly.png"};
    // Runs parallel to files: index 3, the garlic, waits level with {677, 386} near the pan, while
    // the others wait level with the bowl on the left. Both lists must keep the same order.
    const Vec2 waiting[kIngredients] = {{253, 285}, {251, 280}, {251, 280}, {677, 386}, {248, 283}, {248, 283}};
    for (int i = 0; i < kIngredients; ++i) {
        ingredients[i] = addOffStage(files[i], waiting[i], -1.0f);
    }
    waterLayer = addSprite("VDH_Water.png", 676, 388);
    waterLayer->setOpacity(0);
    panRedLiquid = addSprite("VDH_RedLiquid.png", 678, 390);
    panRedLiquid->setOpacity(0);
    panMixture = addSprite("VDH_RedLiquid2.png", 678, 390);
    panMixture->setOpacity(0);
    jug = addOffStage("PUM_Jug1.png", v.water.jugHome, -1.0f, differences_.jugZ);
    // The same angle to which pourWater turns a jug back after pouring.
    jug->setRotation(50.0f);
    panGravy = addSprite("VDH_PanGravy.png", 678, 390);
    panGravy->setScale(0.0f);
}

void HandiDish::buildWoodenSpoon() { woodenSpoon = addOffStage("VDH_WoodenSpoon.png", {248, 343}, -1.0f, 2); }

void HandiDish::buildWhiteBowl() {
    whiteBowlBack = addOffStage(numbered("VDH_WhiteBowl", 1), {287, 312}, -1.0f);
    whiteBowlFront = addOffStage(numbered("VDH_WhiteBowl", 2), {287, 312}, -1.0f, 2);
    // This one is no child of the bowl, so it stands at its stage place from the start, unseen at
    // scale 0. whiteBowlGravy below hangs on the back half and travels with it.
    bowlMixture = addSprite("VDH_BowlLiquid.png", 288, 331);
    bowlMixture->setScale(0.0f);
    whiteBowlGravy = addSprite("VDH_WhiteBowlGravy.png", 139, 117, 0, whiteBowlBack);
    whiteBowlGravy->setScale(0.0f);
}

void HandiDish::buildLadle() {
    const kit::LadleValues& l = kitValues().ladle;
    ladle = addOffStage(l.emptyPicture, l.home, -1.0f, 2);
    // The tag is the load that isLadleFull reads: 0 is empty and 1 is full. It has to agree with
    // the empty picture chosen above.
    ladle->setTag(0);
    pourStream = addSprite("VDH_LiquidGravy.png", 348, 427);
    pourStream->setVisible(false);
}

void HandiDish::buildMixer() {
    const kit::MixerValues& m = kitValues().mixer;
    mixerBase = addOffStage(numbered("VDH_Mixer", 1), m.base, 1.0f);
    mixerJar = addOffStage(numbered("VDH_Mixer", 2), m.jar, 1.0f);
    mixerLid = addOffStage(numbered("VDH_Mixer", 3), m.lidRestPoint, 1.0f);
    mixerKnob = addOffStage(numbered("VDH_Mixer", 4), m.knob, 1.0f);
    // As a child of the jar it moves with it, and z -1 draws it behind the jar's own picture.
    mixerContent = addSprite("VDH_MixerAnim0.png", 93, 106, -1, mixerJar);
    mixerContent->setOpacity(0);
}

// Each row pairs a bowl and its place with the heap it leaves in the pan. The index is shared by
// the bowl and heap arrays, and the tool id in a spice round is that index plus one: row 0 is tool
// 1.
const std::array<HandiDish::SpiceKind, HandiDish::kSpices>& HandiDish::groundSpices() {
    static const std::array<SpiceKind, kSpices> kinds{{
        {"VDH_BowlJeera.png", {1088, 361}, "VDH_Jeera.png", {688, 378}},
        {"VDH_BowlDanajiru.png", {993, 300}, "VDH_Danajiru.png", {675, 410}},
        {"VDH_BowlChili.png", {1094, 234}, "VDH_Chili.png", {705, 396}},
        {"VDH_BowlGaramMasala.png", {1184, 299}, "VDH_GaramMasala.png", {653, 391}},
    }};
    return kinds;
}

const std::array<HandiDish::SpiceKind, HandiDish::kSpices>& HandiDish::wholeSpices() {
    static const std::array<SpiceKind, kSpices> kinds{{
        {"VDH_BowlCloves.png", {1148, 297}, "VDH_Cloves.png", {666, 388}},
        {"VDH_BowlCinamon.png", {1011, 298}, "VDH_Cinamon.png", {661, 412}},
        {"VDH_BowlCardamom.png", {1017, 235}, "VDH_Cardamom.png", {648, 392}},
        {"VDH_BowlCardamom2.png", {1149, 234}, "VDH_Cardamom2.png", {684, 403}},
    }};
    return kinds;
}

// Fills bowls in the order of kinds. spiceBowlsIn must get the same kinds, or the bowls slide to
// each other's places.
void HandiDish::buildSpiceBowls(const std::array<SpiceKind, kSpices>& kinds, std::array<Sprite*, kSpices>& bowls) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        bowls[i] = addOffStage(kinds[i].bowl, kinds[i].bowlAt, 1.0f);
    }
}

void HandiDish::buildSpices(const std::array<SpiceKind, kSpices>& kinds, std::array<Sprite*, kSpices>& spices) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        spices[i] = addSprite(kinds[i].spice, kinds[i].spiceAt.x, kinds[i].spiceAt.y);
        // A heap's visibility is also the record of its use: the hint in describeSpiceRound skips
        // a spice whose heap is shown.
        spices[i]->setVisible(false);
    }
}

// The bowls share one delay and one slide time, so the four come in together. They must have been
// built before, as their pointers are copied here.
std::vector<Arrival> HandiDish::spiceBowlsIn(const std::array<SpiceKind, kSpices>& kinds,
                                             const std::array<Sprite*, kSpices>& bowls, float delay) const {
    std::vector<Arrival> in;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        in.push_back(Arrival::slide(bowls[i], design(kinds[i].bowlAt.x, kinds[i].bowlAt.y), 0.5f, delay));
    }
    return in;
}

void HandiDish::buildCarriedSpice() {
    // One sprite stands in for whichever spice is being dragged. The picture given here is only a
    // start, as onPicked swaps it for that of the chosen heap.
    carriedSpice = addSprite("VDH_Jeera.png", 0, 0, 1);
    carriedSpice->setVisible(false);
    carriedSpice->setPosition(stage::kParkPosition);
}

void HandiDish::buildSaltBottle() {
    saltBottle = addOffStage("VDH_SaltBottle.png", {1073, 315}, 1.0f);
    saltBottle->setRotation(150.0f);
}

void HandiDish::buildSaltParticles() {
    saltParticles = ParticleSystem::create("saltPour.plist");
    // A default place, which holds until a salt step brings its own point in particlesAt.
    saltParticles->setPosition(design(719, 509));
    saltParticles->setVisible(false);
    addChild(saltParticles);
}
