/*
 * Takes a child through packing a gift: drag it into a box, glue and wrap the box, decorate it and
 * drop it into a bag. describeSteps lays this out as nine steps whose callbacks do the scene
 * changes, while onStepTouchBegan serves the category buttons and item pages beside them. The two
 * meet in packingStage, decoration.selectedCategory and the visibility of wrappedBox, which decide
 * what a category button may open. buildStage must have made the nodes before describeSteps runs,
 * because the step rows keep their pointers.
 */
#include "activities/crafts/ReturnGiftPackingView.h"

#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "services/setting_penal.h"

using namespace engine;

namespace {

// Two columns by six rows, in design units. Gifts, shared item frames and stickers all take their
// places from this one grid, so moving a row shifts all three kinds of page.
constexpr std::array<float, 2> kGridColumns{1222, 1312};
constexpr std::array<float, 6> kGridRows{562, 488, 412, 336, 260, 184};
constexpr Vec2 kCategoryPlaces[ReturnGiftPackingView::kCategories] = {{84, 592}, {84, 508}, {84, 421},
                                                                      {84, 332}, {84, 246}, {84, 160}};
constexpr Vec2 kGroupPlaces[ReturnGiftPackingView::kStickerGroups] = {{1267, 521}, {1270, 373}, {1273, 223}};
// The sticker of each group that stands for it.
constexpr int kGroupIcon[ReturnGiftPackingView::kStickerGroups] = {7, 2, 1};
// Three rounds of five points each, in design units; indexes 0, 5 and 10 start a round, and
// runGlue names those same indexes.
constexpr Vec2 kGluePath[ReturnGiftPackingView::kGluePoints] = {
    {886, 421}, {911, 388}, {891, 344}, {862, 382}, {886, 421}, {743, 413}, {820, 383}, {763, 322},
    {707, 343}, {694, 391}, {708, 493}, {755, 516}, {894, 499}, {844, 477}, {717, 495}};
// The first point of each of the three rounds is reached faster.
constexpr float kGlueLeg = 0.5f;
constexpr float kGlueFirstLeg = 0.3f;
// One round lasts 0.3 + 4 * 0.5 = 2.3 s, so a glue layer fades in over exactly one round. Three
// rounds give the 6.9 s below; a change to a leg time or to the number of points has to be carried
// into both values.
constexpr float kGlueLayerFade = 2.3f;
// From the stick's contact to the last glue point, and to the stick's exit.
constexpr float kGlueRun = 6.9f;

constexpr Vec2 kGiftHintFrom{1328, 479};
constexpr Vec2 kGiftHintTo{731, 338};
constexpr Vec2 kGlueHintFrom{1052, 262};
constexpr Vec2 kGlueHintTo{816, 335};
constexpr Vec2 kBagHintFrom{724, 364};
constexpr Vec2 kBagHintTo{376, 538};
constexpr Vec2 kWrappedPlace{707, 371};
// The glue stick waits, and leaves to, this far right of this point.
constexpr Vec2 kStickAside{707, 371};
// Added after the design scaling, so this distance is in scene units and does not shrink or grow
// with the screen.
constexpr float kStickOut = 1000.0f;

using craft::numbered;

}  // namespace

// --- Stage ---------------------------------------------------------------------

Sprite* ReturnGiftPackingView::addFrame(Vec2 place) {
    // Frames start at scale zero and come up only when a page is laid out.
    Sprite* frame = addSprite("RGP_RoundThumb.png", place.x, place.y);
    frame->setScale(0.0f);
    return frame;
}

// An invisible node over a design rectangle (left, bottom, width, height).
Node* ReturnGiftPackingView::addTapArea(float x, float y, float w, float h) {
    // The position given is the middle of the rectangle, which is why the anchor is centred: (837,
    // 200, 174, 136) becomes a node around (924, 268).
    Node* area = Node::create();
    area->setContentSize(Size(w * designScaleX, h * designScaleY));
    area->setAnchorPoint({0.5f, 0.5f});
    area->setPosition(design(x + w / 2, y + h / 2));
    addChild(area);
    return area;
}

// Creates every piece of the level at once. Those needed later start at scale zero, invisible,
// transparent or far aside, and the steps merely reveal, move or retexture them.
void ReturnGiftPackingView::buildStage() {
    stickerGroupCounts = {kStickersPerGroup, kStickersPerGroup, kStickersPerGroup};
    packingStage = 1;

    doneButton = addSprite("Setting_Done.png", 1210, 700);
    doneButton->setScale(0.0f);

    categoryPanel = addSprite("BigLeftPnl.png", 90, 373);
    for (int k = 0; k < kCategories; ++k) {
        const Vec2 p = kCategoryPlaces[k];
        categoryButtons[k] = addSprite("RGP_RoundThumb.png", p.x, p.y);
        categoryButtons[k]->setScale(0.6f * designScaleX, 0.6f * designScaleY);
        // The icon is a sibling of its button, not a child, so dimming or pulsing the button
        // leaves the icon as it is.
        categoryIcons[k] = addSprite(numbered("RGP_PanelThumb%d.png", k + 1), p.x, p.y);
        categoryIcons[k]->setScale(0.7f * designScaleX, 0.7f * designScaleY);
    }
    decoration.categoryPanel = categoryPanel;

    itemPanel = addSprite("BigRightPnl.png", 1260, 374);
    decoration.itemPanel = itemPanel;
    arrows.next = addSprite("BigNxtPrev.png", 1267, 124);
    arrows.next->setFlippedY(true);
    arrows.prev = addSprite("BigNxtPrev.png", 1267, 626);

    // Each item frame holds its wrapper (1..14), ribbon and bag icons.
    for (int k = 1; k <= kItemFrames; ++k) {
        Sprite* frame = addFrame(craft::gridPlace(k, kGridColumns, kGridRows));
        // One frame serves three categories. Its icons lie on top of each other at scale zero, and
        // showFramesWith enlarges just the kind that is open.
        itemFrames[k - 1] = frame;
        const Size s = frame->getContentSize();
        auto icon = [frame, s](const std::string& file) {
            Sprite* sprite = Sprite::create(file);
            sprite->setPosition(s.width / 2, s.height / 2);
            sprite->setScale(0.0f);
            frame->addChild(sprite);
            return sprite;
        };
        // There are fewer wrappers than frames, so the last frames hold a ribbon and a bag but no
        // wrapper.
        if (k <= kWrappers) {
            wrapperIcons[k - 1] = icon(numbered("RGP_WrapperThumb%d.png", k));
        }
        ribbonIcons[k - 1] = icon(numbered("RGP_RibbonThumb%d.png", k));
        bagIcons[k - 1] = icon(numbered("RGP_BagBack%d.png", k));
    }
    for (int k = 1; k <= kGifts; ++k) {
        Sprite* frame = addFrame(craft::gridPlace(k, kGridColumns, kGridRows));
        giftThumbs[k - 1] = frame;
        Sprite* gift = Sprite::create(numbered("RGP_Gifts%d.png", k));
        gift->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        gift->setScale(0.6f);
        frame->addChild(gift);
    }

    boxBase = addSprite("RGP_Box1.png", 708, 356);
    boxInside = addSprite("RGP_Box2.png", 708, 356, 1);
    boxLid = addSprite("RGP_Box3.png", 996, 306, 1);

    wrappedBox = addSprite("RGP_GiftBox1.png", kWrappedPlace.x, kWrappedPlace.y, 2);
    wrappedBox->setVisible(false);
    // Ribbon and sticker are children of the box, placed in its own coordinates, so they follow
    // when the box is dragged and shrink with it into the bag.
    boxRibbon = Sprite::create("RGP_Ribbon1.png");
    boxRibbon->setPosition(142, 142);
    boxRibbon->setVisible(false);
    wrappedBox->addChild(boxRibbon, 2);
    boxSticker = Sprite::create("RGP_Sticker1_1.png");
    boxSticker->setPosition(167, 78);
    boxSticker->setVisible(false);
    wrappedBox->addChild(boxSticker, 2);

    giftSprite = addSprite("RGP_Gifts5.png", 0, 0);
    // Parked until a gift is picked; this single sprite plays whichever gift the child chooses.
    giftSprite->setPosition(stage::kParkPosition);

    const Vec2 gluePlaces[3] = {{797, 337}, {670, 325}, {717, 453}};
    for (int i = 0; i < 3; ++i) {
        glueLayers[i] = addSprite(numbered("RGP_Glue%d.png", i + 1), gluePlaces[i].x, gluePlaces[i].y, 1);
        glueLayers[i]->setOpacity(0);
    }
    glueStick = addSprite("RGP_GlueStick.png", 0, 0, 1);
    glueStick->setPosition(kStickAside.x * designScaleX + kStickOut, kStickAside.y * designScaleY);
    for (int i = 0; i < kGluePoints; ++i) {
        gluePath[i] = design(kGluePath[i].x, kGluePath[i].y);
    }

    wrapPaper = addSprite("RGP_TapWrapper1.png", 0, 263);
    // Waits 1500 scene units left of its working place until the glue step slides it in.
    wrapPaper->setPositionX(706 * designScaleX - 1500.0f);
    wrapFlapLeft = addSprite("RGP_TapWrapperLeft.png", 796, 358, 2);
    wrapFlapLeft->setVisible(false);
    wrapFlapRight = addSprite("RGP_TapWrapperLeft.png", 586, 364);
    wrapFlapRight->setVisible(false);
    wrapFront = addSprite("RGP_TapWrapperFront.png", 628, 352, 2);
    wrapFront->setVisible(false);
    // The order is the order of the taps: area 0 belongs to the first wrapping tap. The fourth tap
    // has no area here, as it uses wrapFront itself.
    wrapTapAreas = {addTapArea(837, 200, 174, 136), addTapArea(358, 202, 224, 120), addTapArea(598, 202, 189, 69)};

    bagBack = addSprite("RGP_BagBack1.png", 392, 478, 1);
    bagBack->setVisible(false);
    bagFront = addSprite("RGP_BagFront1.png", 392, 478, 1);
    bagFront->setVisible(false);

    const char* buttonFiles[4] = {"plus.png", "minus.png", "sticker_rotate.png", "sticker_rotate.png"};
    // The buttons stand 80 units apart from x 560, which puts the dustbin, at an offset of 320, in
    // the fifth slot of the same row.
    for (int i = 0; i < 4; ++i) {
        stickerButtons[i] = addSprite(buttonFiles[i], 0, 720);
        stickerButtons[i]->setPositionX(560 * designScaleX + 80.0f * static_cast<float>(i));
        stickerButtons[i]->setScale(0.0f);
    }
    stickerButtons[2]->setFlippedX(true);
    dustbinButton = addSprite("dustbin.png", 0, 720);
    dustbinButton->setPositionX(560 * designScaleX + 320.0f);
    dustbinButton->setScale(0.0f);
    dustbinButton->setVisible(false);

    for (int g = 0; g < kStickerGroups; ++g) {
        Sprite* frame = addFrame(kGroupPlaces[g]);
        stickerGroupThumbs[g] = frame;
        Sprite* icon = Sprite::create(numbered("RGP_Sticker%d_%d.png", g + 1, kGroupIcon[g]));
        icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        icon->setScale(0.7f);
        frame->addChild(icon);
        for (int k = 1; k <= kStickersPerGroup; ++k) {
            Sprite* thumb = addFrame(craft::gridPlace(k, kGridColumns, kGridRows));
            stickerThumbs[g][k - 1] = thumb;
            Sprite* sticker = Sprite::create(numbered("RGP_Sticker%d_%d.png", g + 1, k));
            sticker->setPosition(thumb->getContentSize().width / 2, thumb->getContentSize().height / 2);
            sticker->setScale(0.6f);
            thumb->addChild(sticker);
        }
    }

    // Set by hand because no button was tapped for the first page; layoutPage needs it to turn the
    // gift pages when an arrow is used.
    decoration.selectedCategory = kGift;
    showGiftThumb();
}

// --- Steps -----------------------------------------------------------------------

void ReturnGiftPackingView::describeSteps() {
    StepTable& steps = stepTable();
    auto at = [this](Vec2 p) { return StagePoint::at(design(p.x, p.y)); };

    StepRow& gift = steps.add(1);
    // Each gift is its own tool with its own frame to grab, yet all of them move the same
    // giftSprite, which takes the picture of the chosen number.
    for (int k = 1; k <= kGifts; ++k) {
        StepTool tool{.id = k, .node = giftSprite, .hitNode = giftThumbs[k - 1]};
        tool.copy = DragCopy{.proxy = giftSprite, .picture = numbered("RGP_Gifts%d.png", k)};
        // Holds the gift above the inside and lid of the box, both at 1, during the drag;
        // giftIntoBox then lowers it beneath them.
        tool.heldZ = 2;
        tool.landOn = at({708, 343});
        gift.tools.push_back(tool);
    }
    gift.target = DropTarget::box(boxInside);
    gift.drop = ActivityOptions::DropTest::TouchEnded;
    gift.onPick = [this](const StepTool& tool) {
        // The gift comes out over its frame, which pulses.
        giftSprite->setPosition(toolStartPos);
        craft::pulse(tool.hitNode, 0.5f, 0.6f, designScaleX, designScaleY);
    };
    gift.plan.motion = SuccessPlan::Motion::Jump;
    // The jump, the burst delay and the lid's wait in giftIntoBox are all 0.5 s, so the gift
    // lands, sparkles and is covered in that order. Change them together.
    gift.plan.motionTime = 0.5f;
    gift.plan.then = SuccessPlan::Then::Stay;
    gift.plan.putSoundDelay.reset();
    gift.plan.burstAt = StagePoint::of(boxInside);
    gift.plan.burstDelay = 0.5f;
    gift.plan.advance = SuccessPlan::Advance::AtDrop;
    gift.onSuccess = [this](const StepDrop& drop) { giftIntoBox(drop); };
    gift.hint = StepHint::oneWay(at(kGiftHintFrom), at(kGiftHintTo));

    // Category button 2 starts the glue once the lid is on (the panel's own tap).
    StepRow& glueStart = steps.add(2);
    // No gesture of the step table ends this step; openCategory does it with completeStep(2) once
    // packingStage is 2.
    glueStart.gesture = StepRow::Gesture::Own;
    glueStart.hint = StepHint::press(at(kCategoryPlaces[1]));

    StepRow& glue = steps.add(3);
    glue.tools = {{.id = 1, .node = glueStick}};
    glue.target = DropTarget::box(boxInside);
    // The drop alone does not end the step: runGlue calls completeStep(3) when the stick has
    // finished its path and left.
    glue.plan = SuccessPlan::own();
    glue.onSuccess = [this](const StepDrop&) { runGlue(); };
    glue.hint = StepHint::oneWay(at(kGlueHintFrom), at(kGlueHintTo));
    // The item panel slides from x 1260 out to 1660 as the stick and the paper come in. Opening
    // the wrappers later brings it back.
    glue.bringIn = {Arrival::slide(itemPanel, design(1660, 374), 1.0f), Arrival::slide(glueStick, design(1017, 293)),
                    Arrival::slide(wrapPaper, design(706, 263))};
    glue.onEntry = [this] {
        // tapCategory takes only buttons at exactly 255, so 250 looks almost unchanged but shuts
        // the button. Without it a second tap would call completeStep(2) again during the glue.
        categoryButtons[kGlue - 1]->setOpacity(250);
        speakAfter(0.5f, "Apply glue");
    };

    // The four wrapping taps; each one's success hints the next.
    const Vec2 nextPress[kWrapTaps] = {{924, 264}, {503, 264}, {679, 198}, {649, 346}};
    for (int tap = 1; tap <= kWrapTaps; ++tap) {
        // Taps 1 to 4 become steps 4 to 7.
        StepRow& row = steps.add(3 + tap);
        row.gesture = StepRow::Gesture::Tap;
        // wrapFront is made visible by the third tap, so the fourth has something to hit only
        // after the others are done.
        Node* where = tap < kWrapTaps ? wrapTapAreas[tap - 1] : wrapFront;
        row.tools = {{.id = 1, .node = where, .needsLive = false, .markedUsed = false}};
        row.plan = SuccessPlan::own();
        row.plan.advance = SuccessPlan::Advance::AtDrop;
        row.onSuccess = [this, tap](const StepDrop&) { wrapTap(tap); };
        row.hint = StepHint::press(at(nextPress[tap - 1]), 0.0f);
    }
    // The glue's end hints the first tap itself.
    steps.find(4)->hintAtStart = false;

    StepRow& done = steps.add(8);
    done.gesture = StepRow::Gesture::Tap;
    done.tools = {{.id = 1, .node = doneButton, .pickSound = std::string{}}};
    done.plan = SuccessPlan::own();
    done.plan.advance = SuccessPlan::Advance::AtDrop;
    done.onSuccess = [this](const StepDrop&) {
        // The endless pulse started in markUsed has to stop first, or it would go on setting the
        // scale against this shrinking.
        doneButton->stopAllActions();
        isDoneTapped = true;
        doneButton->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 0.0f)));
    };
    // Points at the wrapper category button, not at Done: Done is still at scale zero when this
    // step begins, and the child has to decorate first.
    done.hint = StepHint::press(at({85, 419}));

    // The box that was just decorated is the thing dragged, and its home is the place where it was
    // wrapped.
    StepRow& bag = steps.add(9);
    bag.tools = {{.id = 1,
                  .node = wrappedBox,
                  .home = design(kWrappedPlace.x, kWrappedPlace.y),
                  .markedUsed = false,
                  .pickSound = std::string{}}};
    bag.target = DropTarget::rect(284, 252, 139, 152);
    bag.plan = SuccessPlan::own();
    bag.plan.advance = SuccessPlan::Advance::AtDrop;
    bag.onSuccess = [this](const StepDrop&) { boxIntoBag(); };
    bag.hint = StepHint::oneWay(at(kBagHintFrom), at(kBagHintTo));
}

void ReturnGiftPackingView::startFirstStep() {
    ActivityScene::startFirstStep();
    speakAfter(1.0f, "Let's pack return gift");
    Director::getInstance().getEventDispatcher().setEnabled(true);
}

void ReturnGiftPackingView::speakAfter(float delay, const std::string& text) {
    // The text is captured by value because the callback runs after the caller's string may be
    // gone. The wait is an action on the background, so stopping that sprite's actions would also
    // drop pending speech.
    backgroundSprite->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([text] {
                                                     TextToSpeechController::text_To_Speech(text, strVocalLang);
                                                 })));
}

void ReturnGiftPackingView::pressHand(float delay, float x, float y) {
    if (hintLayer != nullptr) {
        hintLayer->pressHint(delay, design(x, y));
    }
}

void ReturnGiftPackingView::giftIntoBox(const StepDrop& drop) {
    (void)drop;
    // Zero puts the gift behind boxInside and boxLid, so it seems to lie in the box.
    giftSprite->setLocalZOrder(0);
    boxLid->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.3f, design(709, 431)), CallFunc::create([this] {
                             // Set only when the lid is on, 0.5 + 0.3 = 0.8 s after the drop.
                             // Until then the glue button is already the selected category but
                             // openCategory does nothing for it.
                             packingStage = 2;
                             // Anything other than 255 closes the button to tapCategory, so the
                             // gifts cannot be opened again.
                             categoryButtons[kGift - 1]->setOpacity(150);
                         })));
    decoration.selectedCategory = kGlue;
    hideAllThumb();
    setting_penal::appreciationSound();
}

void ReturnGiftPackingView::runGlue() {
    // The path becomes one sequence: a move for each point, a move out to the right and a final
    // callback. Legs that begin a round take 0.3 s, the others 0.5 s.
    std::vector<FiniteTimeAction*> legs;
    for (int i = 0; i < kGluePoints; ++i) {
        const bool first = i == 0 || i == 5 || i == 10;
        legs.push_back(MoveTo::create(first ? kGlueFirstLeg : kGlueLeg, gluePath[i]));
    }
    legs.push_back(MoveTo::create(0.5f, Vec2{kStickAside.x * designScaleX + kStickOut, kStickAside.y * designScaleY}));
    legs.push_back(CallFunc::create([this] {
        // Starts the tap count before the step ends, as ending it lets the wrapping taps begin.
        // The callback comes 6.9 + 0.5 = 7.4 s after the stick starts.
        wrapTapStep = 1;
        completeStep(3);
    }));
    glueStick->runAction(Sequence::create(legs));
    for (int i = 0; i < 3; ++i) {
        // The layers start at 0, 2.3 and 4.6 s, each with its own round of the stick, and the last
        // is fully visible at 6.9 s.
        glueLayers[i]->runAction(Sequence::create(DelayTime::create(kGlueLayerFade * static_cast<float>(i)),
                                                  FadeIn::create(kGlueLayerFade)));
    }
    // Hand and voice come as the stick finishes its last point, while it is still on its way out.
    pressHand(kGlueRun, 924, 264);
    speakAfter(kGlueRun, "Tap to stick paper");
}

void ReturnGiftPackingView::wrapTap(int tap) {
    // runGlue left this at 1, so after tap n it stands at n + 1. The cases below go by the
    // argument, not by this counter.
    ++wrapTapStep;
    switch (tap) {
        case 1:
            wrapPaper->setTexture(std::string("RGP_TapWrapper2.png"));
            wrapFlapLeft->setVisible(true);
            return;
        case 2:
            wrapPaper->setTexture(std::string("RGP_TapWrapper3.png"));
            wrapFlapRight->setVisible(true);
            return;
        case 3: wrapFront->setVisible(true); return;
        default: break;
    }
    // Reached only by the fourth tap, as the first three return above. From here the loose pieces
    // give way to the single wrappedBox sprite.
    hideHints();
    for (Node* piece : std::initializer_list<Node*>{wrapPaper, glueLayers[0], glueLayers[1], glueLayers[2], boxBase,
                                                    boxInside, boxLid, wrapFlapLeft, wrapFlapRight, wrapFront}) {
        piece->setScale(0.0f);
    }
    giftSprite->setVisible(false);
    // This visibility is also the key to the decoration categories: openCategory refuses them
    // while the box is hidden.
    wrappedBox->setVisible(true);
    setting_penal::appreciationSound();
    if (particleLayer != nullptr) {
        particleLayer->showParticle(wrappedBox->getPosition(), false, 0.0f);
    }
    categoryButtons[kGlue - 1]->setOpacity(150);
    packingStage = 3;
    decoration.selectedCategory = kWrapper;
}

void ReturnGiftPackingView::boxIntoBag() {
    isDoneTapped = false;
    // The box first rises above the bag in 0.2 s, then sinks and shrinks to nothing in 0.5 s,
    // which looks like dropping in from the top.
    wrappedBox->runAction(
        Sequence::create(MoveTo::create(0.2f, design(397, 643)),
                         Spawn::create(ScaleTo::create(0.5f, 0.0f), MoveTo::create(0.5f, design(387, 383)))));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(design(387, 383), false, 0.0f);
    }
    setting_penal::appreciationSound();
    finishLevel(2.0f);
}

// --- The category panel and the item pages ------------------------------------------

bool ReturnGiftPackingView::onStepTouchBegan(const Vec2& point) {
    bool hit = tapCategory(point);
    if (arrows.tap(point, this, decoration.thumbPage, designScaleX, designScaleY)) {
        layoutPage();
        hit = true;
    }
    // The call stands left of the || on purpose. With hit first, an earlier hit would skip tapItem
    // and its effects; the same goes for tapSticker below.
    hit = tapItem(point) || hit;
    hit = tapSticker(point) || hit;
    return hit;
}

bool ReturnGiftPackingView::tapCategory(const Vec2& point) {
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* button = categoryButtons[k - 1];
        // Opacity doubles as the on and off switch: 255 is open, while the 250 and 150 set by the
        // steps are closed.
        if (button->getOpacity() != 255 || !stage::hits(button, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect("Other button.mp3");
        craft::pulse(button, 0.5f, 0.6f, designScaleX, designScaleY);
        // The old page is closed before it is known whether the new category may open, so a
        // refused tap leaves no page showing.
        hideAllThumb();
        decoration.thumbPage = 0;
        arrows.next->setOpacity(255);
        arrows.prev->setOpacity(250);
        openCategory(k);
        return true;
    }
    return false;
}

void ReturnGiftPackingView::openCategory(int k) {
    if (k == kGift || k == kGlue) {
        // Gift and glue follow the story, so they answer only while they are the selected
        // category; the decorations further down can be visited in any order.
        if (k != decoration.selectedCategory) {
            return;
        }
        // Shows the gifts again when a tap on a category not yet open has closed their page.
        if (k == kGift && packingStage == 1) {
            showGiftThumb();
        } else if (k == kGlue && packingStage == 2) {
            completeStep(2);
        }
        return;
    }
    // The decoration categories open once the box is wrapped.
    if (!wrappedBox->isVisible()) {
        return;
    }
    decoration.selectedCategory = k;
    switch (k) {
        case kWrapper:
            if (hintLayer != nullptr) {
                hintLayer->HideHandHint();
            }
            showWrapperThumb();
            // Undoes the slide to x 1660 made by the glue step.
            itemPanel->runAction(MoveTo::create(0.1f, design(1260, 374)));
            break;
        case kRibbon: showRibbonThumb(); break;
        case kSticker: showMainStickerThumb(); break;
        case kBag: showBagThumb(); break;
        default: break;
    }
}

void ReturnGiftPackingView::layoutPage() {
    // Called after an arrow has changed thumbPage, to draw the same category again at the new
    // page.
    switch (decoration.selectedCategory) {
        case kGift: showGiftThumb(); break;
        case kWrapper: showWrapperThumb(); break;
        case kRibbon: showRibbonThumb(); break;
        case kSticker: selectedStickerGroup != 0 ? showStickersThumb() : showMainStickerThumb(); break;
        case kBag: showBagThumb(); break;
        default: break;
    }
}

void ReturnGiftPackingView::showGiftThumb() {
    arrows.layout({giftThumbs.begin(), giftThumbs.end()}, decoration.thumbPage, 0.6f * designScaleX,
                  0.6f * designScaleY);
}

void ReturnGiftPackingView::showFramesWith(const std::vector<Sprite*>& icons, float iconScale) {
    // Only the given kind is enlarged; other kinds are not reset here. When the category changes,
    // hideAllThumb must have run first, or two icons would show in one frame.
    for (Sprite* icon : icons) {
        icon->setScale(iconScale);
    }
    // Frame k shows only where it holds an icon of the kind.
    std::vector<Node*> frames;
    for (Sprite* icon : icons) {
        frames.push_back(icon->getParent());
    }
    // All frames are hidden, not just those in the list, so that one without an icon of this kind
    // cannot stay up from an earlier page.
    for (Sprite* frame : itemFrames) {
        craft::hideThumb(frame);
    }
    arrows.layout(frames, decoration.thumbPage, 0.6f * designScaleX, 0.6f * designScaleY);
}

void ReturnGiftPackingView::showWrapperThumb() { showFramesWith({wrapperIcons.begin(), wrapperIcons.end()}, 1.0f); }

void ReturnGiftPackingView::showRibbonThumb() { showFramesWith({ribbonIcons.begin(), ribbonIcons.end()}, 1.0f); }

// The bag icons use the same pictures as the large bag in the scene, hence the small scale.
void ReturnGiftPackingView::showBagThumb() { showFramesWith({bagIcons.begin(), bagIcons.end()}, 0.15f); }

void ReturnGiftPackingView::showMainStickerThumb() {
    for (Sprite* button : stickerButtons) {
        button->setScale(0.0f);
    }
    dustbinButton->setVisible(false);
    // Zero means that the groups themselves are on show, and makes tapSticker test the group
    // frames. It also leads layoutPage back here rather than to a group's stickers.
    selectedStickerGroup = 0;
    arrows.hide();
    for (Sprite* frame : stickerGroupThumbs) {
        frame->setScale(designScaleX, designScaleY);
    }
    arrows.next->setOpacity(255);
    arrows.prev->setOpacity(255);
}

void ReturnGiftPackingView::showStickersThumb() {
    for (auto& group : stickerThumbs) {
        for (Sprite* thumb : group) {
            craft::hideThumb(thumb);
        }
    }
    // The group number is 1-based and 0 when none is open, so this keeps the index below from
    // running off the array.
    if (selectedStickerGroup < 1 || selectedStickerGroup > kStickerGroups) {
        return;
    }
    const auto& open = stickerThumbs[selectedStickerGroup - 1];
    // Limits the count to the size of the thumb array, whatever stickerGroupCounts holds.
    const int shown = std::min(stickerGroupCounts[selectedStickerGroup - 1], kStickersPerGroup);
    for (int k = 0; k < shown; ++k) {
        open[k]->setScale(0.6f * designScaleX, 0.6f * designScaleY);
    }
}

void ReturnGiftPackingView::hideAllThumb() {
    // Clears the pages only; selectedCategory, thumbPage and selectedStickerGroup keep their
    // values, and the callers set what they need.
    arrows.hide();
    for (Sprite* frame : stickerGroupThumbs) {
        craft::hideThumb(frame);
    }
    for (auto& group : stickerThumbs) {
        for (Sprite* thumb : group) {
            craft::hideThumb(thumb);
        }
    }
    for (int k = 0; k < kItemFrames; ++k) {
        craft::hideThumb(itemFrames[k]);
        if (k < kWrappers) {
            // The shared frames need their icons back at zero too, otherwise the next category
            // would show this one's pictures as well.
            wrapperIcons[k]->setScale(0.0f);
        }
        ribbonIcons[k]->setScale(0.0f);
        bagIcons[k]->setScale(0.0f);
    }
    for (Sprite* frame : giftThumbs) {
        craft::hideThumb(frame);
    }
}

bool ReturnGiftPackingView::tapItem(const Vec2& point) {
    const int category = decoration.selectedCategory;
    // Gifts are picked through the tools of step 1 and stickers through tapSticker, so only the
    // categories that use the shared frames go on.
    if (category != kWrapper && category != kRibbon && category != kBag) {
        return false;
    }
    // Stops at the last wrapper, since the frames after it have no RGP_GiftBox picture to load.
    const int count = category == kWrapper ? kWrappers : kItemFrames;
    for (int k = 1; k <= count; ++k) {
        Sprite* frame = itemFrames[k - 1];
        if (!stage::hits(frame, this, point)) {
            continue;
        }
        TapSound();
        const Vec2 burst = category == kWrapper  ? wrappedBox->getPosition()
                           : category == kRibbon ? design(701, 359)
                                                 : design(384, 425);
        if (particleLayer != nullptr) {
            particleLayer->showParticle(burst, false, 0.0f);
        }
        craft::pulse(frame, 0.5f, 0.6f, designScaleX, designScaleY);
        if (category == kWrapper) {
            // Only the texture changes, so a ribbon or sticker already on the box stays there
            // under a new wrapper.
            wrappedBox->setTexture(numbered("RGP_GiftBox%d.png", k));
            wrappedBox->setVisible(true);
            craft::praiseByChance();
        } else if (category == kRibbon) {
            boxRibbon->setTexture(numbered("RGP_Ribbon%d.png", k));
            boxRibbon->setVisible(true);
            craft::praiseByChance();
        } else {
            // Back and front share one number and are changed together, so the two halves of the
            // bag match.
            bagBack->setTexture(numbered("RGP_BagBack%d.png", k));
            bagFront->setTexture(numbered("RGP_BagFront%d.png", k));
            craft::praiseByChance();
            bagBack->setVisible(true);
            bagFront->setVisible(true);
        }
        markUsed(category);
        return true;
    }
    return false;
}

bool ReturnGiftPackingView::tapSticker(const Vec2& point) {
    // The category is not tested here: this relies on group frames and sticker thumbs being hidden
    // while another category is open.
    if (selectedStickerGroup == 0) {
        for (int g = 1; g <= kStickerGroups; ++g) {
            if (!stage::hits(stickerGroupThumbs[g - 1], this, point)) {
                continue;
            }
            TapSound();
            for (Sprite* frame : stickerGroupThumbs) {
                craft::hideThumb(frame);
            }
            arrows.hide();
            decoration.thumbPage = 0;
            // Returning right after this keeps the touch that opened the group from also choosing
            // a sticker that has just appeared under the finger.
            selectedStickerGroup = g;
            showStickersThumb();
            return true;
        }
        return false;
    }
    const auto& open = stickerThumbs[selectedStickerGroup - 1];
    for (int k = 1; k <= kStickersPerGroup; ++k) {
        if (!stage::hits(open[k - 1], this, point)) {
            continue;
        }
        TapSound();
        // CreateSticker reads the group and this index from the members, so it has to be set
        // before the call.
        selectedStickerIndex = k;
        CreateSticker();
        markUsed(kSticker);
        return true;
    }
    return false;
}

void ReturnGiftPackingView::CreateSticker() {
    boxSticker->setVisible(true);
    // The box carries one sticker, so a new choice replaces the last. Group 2 with index 7 loads
    // RGP_Sticker2_7.png.
    boxSticker->setTexture(numbered("RGP_Sticker%d_%d.png", selectedStickerGroup, selectedStickerIndex));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(wrappedBox->getPosition(), false, 0.0f);
    }
}

void ReturnGiftPackingView::markUsed(int category) {
    // The first time all four are used, Done appears by pulsing.
    if (decoration.markUsed(category, {kWrapper, kRibbon, kSticker, kBag})) {
        // Done grows from zero to 0.8 of its size, then swings between that and full size without
        // end; the Done step stops it.
        doneButton->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 0.8f * designScale), ScaleTo::create(0.3f, designScale))));
    }
}
