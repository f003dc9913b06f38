// The in-level props (PageRun.h): the bar of buy and use buttons, arming and disarming, and the five
// props applied to a tapped cell: 1 hammer (one cell), 2 row sweep, 3 column sweep, 4 magnet (every piece
// of the tapped colour), 5 paint (the tapped piece takes a colour from a palette). Each clears through
// the clearing routine, with no move counted. Stock: the hammer's when its clear starts (or when it has
// knocked a nut off), the sweeps' at the tap (taken by the tap), the magnet's at its tap, the paint's
// when the colour is chosen. A prop that can do nothing on the cell is not used and input opens again.
// What each prop takes from a cell follows the special pieces' rule: a lock goes instead of its piece,
// a nut wall with nuts loses one, toys stay (the hammer also leaves special pieces alone).
//
// Disarming also forgets the active prop (a nut wall hit by a group afterwards must not count as a prop
// hit), and closes an open palette as its close button would.
// Depends on the special pieces' areas, the clearing routine, the guides and PageData. Engine thread only.
#include <algorithm>
#include <cstdio>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/QQMenu.h"
#include "Classes/QQNumberFix.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using namespace cellcode;

namespace {

// Turns a press on a use button and a tap on a cell into one prop's effect. Arming sets propInUse
// and activeProp and lays a cover over the HUD; the tapped cell then goes to the selecProp method
// of that prop. The hammer's method only fills clearedGroup, the sweeps and the magnet also play
// their picture and later hand the group to DrawGameInterface, and the paint swaps a piece without
// clearing. The sweeps' and the magnet's paths that clear nothing must themselves reset inputOpen,
// propInUse and activeProp, or the board stays closed.
constexpr int kBarZ = 1, kCoverZ = 4, kLiftedBy = 10;
constexpr float kBarShift = 200, kBarShiftSeconds = 0.5f;
// Equal to the row step in NutWall, so that a nut falls just as the sweep passes its column.
constexpr float kRowStep = 0.15f;
// A piece waits kColumnStart, then falls for kColumnBottom seconds from the bottom row and
// kColumnStep longer for each row above it.
constexpr float kColumnStart = 0.5f, kColumnStep = 0.1f, kColumnBottom = 0.6f, kColumnEnd = 0.7f;
// The pieces wait 0.9 s and fly 0.5 s, so they are hidden at 1.4 s, before the clearing starts at
// 1.7 s.
constexpr float kMagnetPull = 0.9f, kMagnetPullSeconds = 0.5f, kMagnetEnd = 1.7f;
constexpr int kMagnetZ = 100;
// Must equal the last entry of kGuideLevels: markPaintGuideDone tests this number, while
// propOfGuideLevel searches the table.
constexpr int kLevelGuideOfPaint = 33;
// Entry k - 1 is the level that introduces prop k.
constexpr int kGuideLevels[PageRun::kPropCount] = {8, 12, 19, 25, 33};
// GBK "PageRun道具数量fnt".
constexpr const char* kStockLabelKey =
    "PageRun\xB5\xC0\xBE\xDF\xCA\xFD\xC1\xBF"
    "fnt";

// Gives a reference into the player record, so --stock(k) changes the record itself. k must be 1
// to kPropCount: it is not checked, and 0 would become a huge index.
std::int32_t& stock(int k) {
    return PageData::getInstance()->propCount[static_cast<std::size_t>(k - 1)];
}

bool guidePendingAt(int level) {
    // The range test comes first because the level is used as an index, less one.
    return level >= 1 && level <= PageData::kLevelCount &&
           PageData::getInstance()->guidePending[static_cast<std::size_t>(level - 1)] != 0;
}

// The current level introduces a prop and its guide is still to be done.
int pendingGuideProp() {
    const int level = PageData::getInstance()->currentLevel;
    return guidePendingAt(level) ? PageRun::propOfGuideLevel(level) : 0;
}

// Called both when a colour is chosen and when the palette is closed, so giving up the paint ends
// its guide too. On other levels it does nothing.
void markPaintGuideDone() {
    if (PageData::getInstance()->currentLevel == kLevelGuideOfPaint && guidePendingAt(kLevelGuideOfPaint)) {
        PageData::getInstance()->guidePending[kLevelGuideOfPaint - 1] = 0;
    }
}

// ScaleTo is absolute, so the node ends at scale 1 whatever it had before. The whole takes 2 *
// seconds * times: pulse(1.5f, 0.25f, 5) lasts 2.5 s.
engine::FiniteTimeAction* pulse(float scale, float seconds, unsigned times) {
    return engine::Repeat::create(engine::Sequence::create(engine::ScaleTo::create(seconds, scale),
                                                           engine::ScaleTo::create(seconds, 1.0f)),
                                  times);
}

void playSound(const char* file) {
    VVPlayer::getInstance()->playEffect((std::string("music/") + file).c_str());
}

}  // namespace

int PageRun::propGuideLevel(int k) {
    return k >= 1 && k <= kPropCount ? kGuideLevels[k - 1] : 0;
}

// The reverse of propGuideLevel: level 19 is found at index 2 and gives prop 3, level 20 is not in
// the table and gives 0.
int PageRun::propOfGuideLevel(int level) {
    const auto* at = std::ranges::find(kGuideLevels, level);
    return at == std::end(kGuideLevels) ? 0 : static_cast<int>(at - std::begin(kGuideLevels)) + 1;
}

// [SECTION] The bar

void PageRun::createProp() {
    PageData* data = PageData::getInstance();
    const int introduced = pendingGuideProp();
    // Unlocked before the loop, so that the new prop gets its buttons in this same pass.
    if (introduced) data->propUnlocked[static_cast<std::size_t>(introduced - 1)] = 1;
    for (int k = 1; k <= kPropCount; ++k) {
        // A locked prop has no buttons at all, which is why the other methods test what
        // getChildByTag returns.
        if (!data->propUnlocked[static_cast<std::size_t>(k - 1)]) continue;
        VVMenu* buy = VVMenu::createWithImage(pictureName("p7-0%d.png1", k));
        buy->setMenuCallback([this, k](VVMenu*) { pressBuyButton(kBuyButtonTag + k); });
        hudLayer->addChild(buy, kBarZ, kBuyButtonTag + k);
        VVMenu* use = VVMenu::createWithImage(pictureName("p7-0%d-01.png1", k));
        use->setMenuCallback([this, k](VVMenu*) { pressUseButton(kUseButtonTag + k); });
        hudLayer->addChild(use, kBarZ, kUseButtonTag + k);

        VVLabel* label = VVLabel::createWithINI("fnt32", std::to_string(stock(k)));
        // The target on the shared menu is set for this one addLabel call and cleared again, so
        // that no later caller inherits this button.
        QQ::Menu::getInstance()->target = use;
        QQ::Menu::getInstance()->addLabel(label, kStockLabelKey);
        QQ::Menu::getInstance()->target = nullptr;
        auto* counter = QQ::NumberFix<int>::create();
        counter->init(stock(k), stock(k));
        counter->onValue = [label](std::int32_t value) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", value);
            label->setString(text);
        };
        use->addChild(counter);
        setPropVisib(k);
        // The guide points at the use button, which is visible only with stock in hand.
        if (k == introduced && stock(k) > 0) createPropGuide(kUseButtonTag + k);
    }
    // Outside the loop: the start of the level ends here even when no prop is unlocked yet.
    startEnded = true;
    openInputAfterStart();
    CuePiece();
}

// Shows exactly one button of the pair, so it has to be called after every change of the stock:
// when the last one is spent, the buy button takes the place of the use button.
void PageRun::setPropVisib(int k) {
    engine::Node* buy = hudLayer->getChildByTag(kBuyButtonTag + k);
    engine::Node* use = hudLayer->getChildByTag(kUseButtonTag + k);
    if (!buy || !use) return;
    const bool inStock = stock(k) > 0;
    use->setVisible(inStock);
    buy->setVisible(!inStock);
}

// [SECTION] Arming and disarming

void PageRun::pressUseButton(int tag) {
    const int k = tag - kUseButtonTag;
    engine::Node* button = hudLayer->getChildByTag(tag);
    if (k < 1 || k > kPropCount || !button || !button->isVisible() || outcome != Outcome::Playing) return;
    playSound("botton.wav");
    // While the guide is pending, a press never reaches the disarming below, so the player cannot
    // put the prop back.
    if (pendingGuideProp() == k) {
        // The guide arms the prop once; the player then has to try it on the guide cell.
        if (propInUse || !inputOpen) return;
        hudLayer->removeChildByTag(kGuideDimTag);
        hudLayer->removeChildByTag(kGuideFingerTag);
        ClickPropGuide(tag);
        return;
    }
    // Tested before stock and input, since a second press must disarm whatever those two say.
    if (propInUse) {
        // An open palette needs more undoing than the cover: cancelPaint also brings the bar back
        // up and stops the chosen piece's pulsing.
        if (propSecondStep) {
            cancelPaint();
            return;
        }
        propInUse = false;
        activeProp = 0;
        unselectProp(button, hudLayer->getChildByTag(kPropCoverTag));
        return;
    }
    if (!inputOpen || stock(k) < 1) return;
    setPropCoverLayer(tag);
    propInUse = true;
    activeProp = k;
}

void PageRun::setPropCoverLayer(int tag) {
    // Only one cover may carry this tag, because the others look it up by tag to remove it or to
    // hang the palette on it.
    hudLayer->removeChildByTag(kPropCoverTag);
    engine::LayerColor* cover = engine::LayerColor::create({0, 0, 0, 128});
    VVMenu* blocker = VVMenu::createWithImage("p1-01.png1");
    blocker->setOpacity(1);
    cover->addChild(blocker, 0);
    hudLayer->addChild(cover, kCoverZ, kPropCoverTag);
    // The armed prop's button goes to z 11, above the cover at 4, so that it can still be pressed
    // to disarm; the other buttons stay below at 1.
    if (engine::Node* button = hudLayer->getChildByTag(tag)) button->setLocalZOrder(kBarZ + kLiftedBy);
}

// Either argument may be null. Removing the cover also removes the palette, which is its child.
void PageRun::unselectProp(engine::Node* button, engine::Node* cover) {
    if (cover) cover->removeFromParent();
    // Back to the bar's z (not merely 10 lower): a guide may have moved the button before it was armed.
    if (button) button->setLocalZOrder(kBarZ);
}

// The shift is relative, so each call needs exactly one PropLayerMoveUP after it; a second call in
// a row would leave the bar 200 too low.
void PageRun::PropLayerMoveDown() {
    for (int tag = kBuyButtonTag + 1; tag <= kUseButtonTag + kPropCount; ++tag) {
        // The buy and the use buttons are two separate runs of tags; the tags between them belong
        // to neither and must not be moved.
        if (tag > kBuyButtonTag + kPropCount && tag <= kUseButtonTag) continue;
        if (engine::Node* button = hudLayer->getChildByTag(tag)) {
            button->runAction(engine::MoveBy::create(kBarShiftSeconds, {0, -kBarShift}));
        }
    }
    if (engine::Node* pause = hudLayer->getChildByTag(kPauseButtonTag)) {
        pause->runAction(engine::MoveBy::create(kBarShiftSeconds, {0, -kBarShift}));
    }
}

void PageRun::PropLayerMoveUP() {
    for (int tag = kBuyButtonTag + 1; tag <= kUseButtonTag + kPropCount; ++tag) {
        if (tag > kBuyButtonTag + kPropCount && tag <= kUseButtonTag) continue;
        if (engine::Node* button = hudLayer->getChildByTag(tag)) {
            button->runAction(engine::MoveBy::create(kBarShiftSeconds, {0, kBarShift}));
        }
    }
    if (engine::Node* pause = hudLayer->getChildByTag(kPauseButtonTag)) {
        pause->runAction(engine::MoveBy::create(kBarShiftSeconds, {0, kBarShift}));
    }
}

// [SECTION] 1: the hammer

void PageRun::selecPropOne(int tag) {
    // Only chooses what is cleared: the group ends with one entry or none, and the clearing and
    // the release of the prop are left to the caller.
    clearedGroup.clear();
    // The lock is tested first, so a locked cell loses its lock and the piece under it stays.
    if (hasLock(tag)) {
        clearedGroup[tag] = kLock;
    } else if (engine::Node* piece = pieceLayer->getChildByTag(tag)) {
        const int code = codeOf(piece);
        if (code == kNutWall) {
            // NutWall returns 0 when it has knocked a nut off: the wall then stays out of the
            // group, and propHit tells PropOneAnimation that the hammer still did something. It
            // returns 1 for a wall without nuts, which is cleared itself.
            if (NutWall(code, piece)) clearedGroup[tag] = code;
        } else if (!isToy(code) && !isSpecial(code)) {
            clearedGroup[tag] = code;
        }
    }
    unselectProp(hudLayer->getChildByTag(kUseButtonTag + 1), hudLayer->getChildByTag(kPropCoverTag));
}

void PageRun::PropOneAnimation() {
    // An empty group means that a nut was hit or that nothing happened; propHit tells the two
    // apart, and in the second case no hammer is shown.
    const bool hit = clearedGroup.empty();
    if (hit && !propHit) return;
    // With a nut hit the group holds no cell, so the place comes from tappedCell.
    const int tag = hit ? tappedCell : clearedGroup.begin()->first;
    propHit = false;
    engine::Layer* layer = hit ? pieceLayer : coverLayer;
    VVSprite* hammer = VVSprite::create("p7-01-02.png1");
    const engine::Vec2 centre = TagConverPoint(tag);
    hammer->setPosition(centre - engine::Vec2(0, 1000));
    hammer->setVisible(false);
    layer->addChild(hammer, hit ? 10 : 3333);
    // The steps add up to 0.6 + 0.1 + 4 * 0.2 = 1.5 s, the delay NutWall gives the nut under a
    // hammer. Changing a duration here means changing kHammerDelay there.
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::Show::create());
    steps.push_back(engine::MoveTo::create(0.6f, centre));
    steps.push_back(engine::ScaleBy::create(0.1f, 1.3f));
    for (int shake = 0; shake < 2; ++shake) {
        steps.push_back(engine::MoveBy::create(0.2f, {20, 20}));
        steps.push_back(engine::MoveBy::create(0.2f, {-20, -20}));
    }
    if (!hit) steps.push_back(engine::CallFunc::create([] { playSound("prop_one.wav"); }));
    steps.push_back(engine::RemoveSelf::create());
    hammer->runAction(engine::Sequence::create(steps));
}

// [SECTION] 2: the row sweep

void PageRun::selecPropTwo(int tag) {
    // Filled at once, while the hiding below is spread over the sweep's way; clearedGroup must
    // therefore stay untouched until the last column's call.
    clearedGroup = HorizontalDelete(tag);
    unselectProp(hudLayer->getChildByTag(kUseButtonTag + 2), hudLayer->getChildByTag(kPropCoverTag));
    const int width = static_cast<int>(levelData.getMapSize().width);
    const int row = tag % kTagStride;
    const float y = TagConverPoint(tag).y;
    VVSprite* sweep = VVSprite::create("p7-02-02.png1");
    sweep->setPosition(0, y);
    if (VVParticle* trail = VVParticle::create("parts/prop_two.plist")) {
        trail->setPosition(sweep->getContentSize().width / 2, sweep->getContentSize().height / 2);
        sweep->addChild(trail);
    }
    pieceLayer->addChild(sweep, 7);
    // The sequence runs on pieceLayer and only aims at the sweep, because the sweep removes itself
    // before the sequence is over: with 8 columns it goes after 1.2 s, while the pulsing lasts 5 *
    // 0.4 = 2 s.
    auto at = [sweep](engine::FiniteTimeAction* action) {
        return engine::TargetedAction::create(sweep, action);
    };
    const float across = static_cast<float>(width) * kRowStep;
    pieceLayer->runAction(engine::Sequence::create(
        engine::CallFunc::create([] { playSound("prop_two.wav"); }), at(engine::RotateTo::create(0, 45)),
        engine::Spawn::create(
            engine::Sequence::create(
                at(engine::MoveTo::create(across, TagConverPoint(ColandRowChangeTag(row, width - 1)))),
                at(engine::RemoveSelf::create())),
            at(engine::Repeat::create(engine::Sequence::create(engine::ScaleBy::create(0.2f, 1.3f),
                                                               engine::ScaleBy::create(0.2f, 0.9f)),
                                      5)))));

    for (int column = 0; column < width; ++column) {
        const int cell = ColandRowChangeTag(row, column);
        const bool last = column == width - 1;
        // Column 0 is hidden after 0.15 s and column 7 after 1.2 s, which is also when the sweep
        // arrives in a row of 8.
        vv_scheduleActionOnce(this, static_cast<float>(column + 1) * kRowStep, [this, cell, last](float) {
            const auto entry = clearedGroup.find(cell);
            if (entry != clearedGroup.end()) {
                // For a lock the cover is hidden and the piece under it stays in view. Things are
                // only hidden here; taking them off the board is left to the clearing.
                engine::Layer* layer = entry->second == kLock ? coverLayer : pieceLayer;
                if (engine::Node* thing = layer->getChildByTag(cell)) thing->setVisible(false);
            }
            // The last column ends the sweep even if its own cell is not in the group.
            if (!last) return;
            endPropSweep();
        });
    }
}

// The common end of both sweeps. propHit is reset so that it cannot count for the next prop. An
// empty group means that only nuts were hit, or nothing: no clearing follows, so input and prop
// are released here.
void PageRun::endPropSweep() {
    propHit = false;
    if (!clearedGroup.empty()) {
        DrawGameInterface(clearedGroup);
    } else {
        inputOpen = true;
        propInUse = false;
        activeProp = 0;
    }
}

// [SECTION] 3: the column sweep

void PageRun::selecPropThree(int tag) {
    unselectProp(hudLayer->getChildByTag(kUseButtonTag + 3), hudLayer->getChildByTag(kPropCoverTag));
    clearedGroup = VerticalDelete(tag);
    // VerticalDelete may leave the group empty and still have knocked nuts off, and then the drill
    // has to be shown. Only when neither happened is the prop given back at once.
    if (clearedGroup.empty() && !propHit) {
        inputOpen = true;
        propInUse = false;
        activeProp = 0;
        return;
    }
    const int height = static_cast<int>(levelData.getMapSize().height);
    const int column = tag / kTagStride;
    const float x = TagConverPoint(tag).x;
    VVSprite* drill = VVSprite::create("p7-03-02.png1");
    drill->setPosition(x, -500);
    drill->setRotation(320);
    pieceLayer->addChild(drill, 7);
    drill->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.5f, {0, 500 - drill->getContentSize().height}),
        engine::CallFunc::create([] { playSound("prop_three.wav"); }), pulse(1.5f, 0.25f, 5)));
    PropLayerMoveDown();

    float seconds = kColumnBottom;
    // The time grows for rows that are skipped as well, so a piece's fall depends on its row and
    // not on how many are cleared: the bottom row takes 0.6 s, the third from below 0.8 s.
    for (int row = height - 1; row >= 0; --row, seconds += kColumnStep) {
        const int cell = ColandRowChangeTag(row, column);
        if (!clearedGroup.contains(cell)) continue;
        engine::Node* cover = coverLayer->getChildByTag(cell);
        // A bubble is not what the sweep takes, so the piece under it falls; any other cover falls
        // in place of its piece.
        engine::Node* thing = cover && codeOf(cover) != kBubble ? cover : pieceLayer->getChildByTag(cell);
        if (!thing) continue;
        thing->runAction(engine::Sequence::create(
            engine::DelayTime::create(kColumnStart),
            engine::CallFunc::create([thing] { thing->setLocalZOrder(thing->getLocalZOrder() + kLiftedBy); }),
            engine::MoveTo::create(seconds, {x, 0}), engine::Hide::create(),
            engine::CallFunc::create(
                [thing] { thing->setLocalZOrder(thing->getLocalZOrder() - kLiftedBy); })));
    }
    // For 9 rows this is 0.5 + 0.9 + 0.7 = 2.1 s. The top row lands at 0.5 + 0.6 + 0.8 = 1.9 s,
    // and the 0.2 s between them is the same for any height.
    const float end = kColumnStart + kColumnStep * static_cast<float>(height) + kColumnEnd;
    // The reference keeps the drill alive until the call below, which still uses the pointer.
    engine::RefPtr<VVSprite> keep(drill);
    vv_scheduleActionOnce(this, end, [this, keep](float) {
        keep->removeFromParent();
        PropLayerMoveUP();
        endPropSweep();
    });
}

// [SECTION] 4: the magnet

void PageRun::selecPropFour(int tag) {
    unselectProp(hudLayer->getChildByTag(kUseButtonTag + 4), hudLayer->getChildByTag(kPropCoverTag));
    const engine::Node* piece = pieceLayer->getChildByTag(tag);
    const int colour = piece ? codeOf(piece) : 0;
    // An empty cell or a piece without a plain colour gives the prop back before any stock is
    // taken.
    if (!isColour(colour)) {
        inputOpen = true;
        propInUse = false;
        activeProp = 0;
        return;
    }
    bombGroup.clear();
    // The magnet borrows the colour bomb: it asks for the cells that a bomb of the tapped colour
    // would take from this cell. bombGroup is emptied first so that nothing is left in it from
    // before.
    clearedGroup = SameColorBomb(tag, colour + kColourBombOffset);
    if (stock(4) > 0) --stock(4);
    setPropVisib(4);

    const float middle = levelData.getMapSize().width * static_cast<float>(kCellSize) / 2;
    VVSprite* magnet = VVSprite::create("p7-04-02.png1");
    const float height = magnet->getContentSize().height;
    const engine::Vec2 rest(middle, -0.3f * height);
    magnet->setPosition(middle, -500);
    pieceLayer->addChild(magnet, 7);
    magnet->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.4f, rest), engine::CallFunc::create([this, rest, height] {
            if (VVParticle* pull = VVParticle::create("parts/prop_four.plist")) {
                pull->setPosition(rest + engine::Vec2(0, 0.6f * height));
                pieceLayer->addChild(pull, 8);
                pull->runAction(pulse(1.25f, 0.3f, 2));
            }
            playSound("prop_four.wav");
        }),
        pulse(1.25f, 0.3f, 2)));
    PropLayerMoveDown();

    for (const auto& [cell, code] : clearedGroup) {
        engine::Node* cover = coverLayer->getChildByTag(cell);
        engine::Node* thing = cover && codeOf(cover) != kBubble ? cover : pieceLayer->getChildByTag(cell);
        if (!thing) continue;
        // The thing may be a cover in another layer, so the resting point goes through world space
        // into the space of its own parent.
        const engine::Vec2 target =
            thing->getParent()->convertToNodeSpace(pieceLayer->convertToWorldSpace(rest));
        thing->runAction(engine::Sequence::create(
            engine::DelayTime::create(kMagnetPull),
            engine::CallFunc::create([thing] { thing->setLocalZOrder(kMagnetZ); }),
            engine::MoveTo::create(kMagnetPullSeconds, target), engine::Hide::create()));
    }
    engine::RefPtr<VVSprite> keep(magnet);
    // DrawGameInterface reads clearedGroup only now, 1.7 s after the tap, so nothing may change
    // the group in between.
    vv_scheduleActionOnce(this, kMagnetEnd, [this, keep](float) {
        keep->removeFromParent();
        PropLayerMoveUP();
        DrawGameInterface(clearedGroup);
    });
}

// [SECTION] 5: the paint

void PageRun::selecPropFive(int tag) {
    auto* piece = dynamic_cast<VVSprite*>(pieceLayer->getChildByTag(tag));
    const int colour = piece ? codeOf(piece) : 0;
    if (!isColour(colour)) {
        inputOpen = true;  // stays armed
        return;
    }
    engine::Node* cover = hudLayer->getChildByTag(kPropCoverTag);
    // The palette hangs on the cover, so without a cover there is no place to choose a colour.
    if (!cover) {
        inputOpen = true;
        return;
    }
    engine::Node* palette = cover->getChildByTag(kPaletteTag);
    // Only the first tap builds the palette and lowers the bar. A tap on another piece while it is
    // open comes through here again and just changes the chosen piece; lowering the bar twice
    // would break the pairing with PropLayerMoveUP.
    if (!propSecondStep || !palette) {
        PropLayerMoveDown();
        palette = VVSprite::create("p9-21.png1");
        palette->setAnchorPoint({0.5f, 0.5f});
        // Placed 200 lower and moved up by as much, so it slides in while the bar slides out.
        palette->setPosition(palette->getPosition() - engine::Vec2(0, kBarShift));
        cover->addChild(palette, 1, kPaletteTag);
        palette->runAction(engine::MoveBy::create(kBarShiftSeconds, {0, kBarShift}));
        VVMenu* close = VVMenu::createWithImage("p9-22.png1");
        close->setPosition(palette->getContentSize().width, palette->getContentSize().height);
        close->setScale(0.55f);
        close->setMenuCallback([this](VVMenu*) {
            playSound("botton.wav");
            cancelPaint();
        });
        palette->addChild(close, 3, kPaletteCloseTag);
    }
    // The piece chosen before stops pulsing and gets its size back, as the action may have stopped
    // halfway.
    for (VVSprite* listed : propFiveSprites) {
        listed->stopAllActions();
        listed->setScale(1.0f);
    }
    propFiveSprites.clear();
    // The list holds one piece at most, as a plain pointer, so it has to be emptied before that
    // piece is removed.
    propFiveSprites.push_back(piece);
    piece->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.1f), engine::ScaleTo::create(0.3f, 1.0f))));
    // Collected first, because removing children while walking the list of children would upset
    // the walk. The close button is kept.
    std::vector<engine::Node*> old;
    for (engine::Node* child : palette->getChildren()) {
        if (child->getTag() != kPaletteCloseTag) old.push_back(child);
    }
    for (engine::Node* child : old) child->removeFromParent();
    // j counts the buttons and c the colours, so leaving out the piece's own colour makes no gap:
    // for colour 3 the buttons 1, 2, 4, 5 and 6 stand at x 40, 120, 200, 280 and 360.
    int j = 0;
    for (int c = 1; c <= 6; ++c) {
        if (c == colour) continue;
        ++j;
        VVMenu* button = VVMenu::createWithImage(pictureName("p10-0%d.png1", c));
        button->setPosition(80.0f * static_cast<float>(j) - 40, 48);
        button->setMenuCallback([this, c](VVMenu*) { choosePaintColour(c); });
        palette->addChild(button, 2, c);
    }
    // Input opens with the palette up, so that the player can still tap another piece instead.
    inputOpen = true;
    propSecondStep = true;
}

void PageRun::choosePaintColour(int colour) {
    // After a choice the list is empty and propSecondStep is false, so a second press on a colour
    // takes no more stock.
    if (!propSecondStep || propFiveSprites.empty() || !isColour(colour)) return;
    VVSprite* old = propFiveSprites.front();
    propFiveSprites.clear();
    // The tag and the step counter are read before the removal, which may destroy the old piece.
    const int tag = old->getTag();
    const bool stepPiece = old->getChildByTag(kStepCounterTag) != nullptr;
    old->removeFromParent();
    playSound("prop_five.wav");
    if (stock(5) > 0) --stock(5);
    setPropVisib(5);
    // A step-limit piece keeps its kind: it gets the other set of pictures and a new step counter,
    // and only its colour changes.
    VVSprite* painted = VVSprite::create(pictureName(stepPiece ? "p11-0%d-01.png1" : "p10-0%d.png1", colour));
    painted->setTag(tag);
    painted->setUserData(colour);
    if (stepPiece) addStepCounter(painted);
    painted->setPosition(TagConverPoint(tag).x, -100);
    pieceLayer->addChild(painted);
    propSecondStep = false;
    // The prop is released at once, but activeProp stays set until the painted piece has landed.
    propInUse = false;
    inputOpen = false;  // at once: no tap may reach the board while the painted piece comes down
    runAction(engine::Sequence::create(
        engine::TargetedAction::create(painted, engine::MoveTo::create(0.5f, TagConverPoint(tag))),
        engine::CallFunc::create([this] {
            CuePiece();
            PropLayerMoveUP();
            activeProp = 0;
            // The level may have ended during the half second of the move; input then stays
            // closed.
            inputOpen = outcome == Outcome::Playing;
        })));
    unselectProp(hudLayer->getChildByTag(kUseButtonTag + 5), hudLayer->getChildByTag(kPropCoverTag));
    markPaintGuideDone();
}

// Gives the paint up without taking stock. To be called only with the palette open: it raises the
// bar, which selecPropFive lowered when it built the palette.
void PageRun::cancelPaint() {
    setPropVisib(5);
    PropLayerMoveUP();
    // The chosen piece stays on the board, so its endless pulsing has to be stopped and its size
    // restored.
    for (VVSprite* listed : propFiveSprites) {
        listed->stopAllActions();
        listed->setScale(1.0f);
    }
    propFiveSprites.clear();
    unselectProp(hudLayer->getChildByTag(kUseButtonTag + 5), hudLayer->getChildByTag(kPropCoverTag));
    propInUse = false;
    propSecondStep = false;
    activeProp = 0;
    markPaintGuideDone();
}
