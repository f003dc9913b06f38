// The tutorial guides (PageRun.h): on the levels that teach something, the first time they are played,
// the board is dimmed except for the cells to tap, a picture explains and a pulsing finger or arrow
// points. Board guides (levels 1-5, 31, 93) leave only their target cells open to a tap (the guide gate
// of the tap ends them); explaining guides (levels 7, 9, 15, 16, 23, 52, 75 and level 1's goal guide)
// block the board until their OK button is pressed, which then brings the pre-level bombs. Their picture
// and OK button sit above the cover layer, over every piece and cover the guide lifts.
// Hooks: the end of the goal presentation, the end of every clear (levels 2-4: the bomb guide), and the
// end of level 1's first goal flight.
//
// The prop guides of levels 8, 12, 19, 25 and 33 start with the prop bar: the HUD is dimmed but the new
// prop's use button, which a finger points at; its press dims the board but the prop guide cell and arms
// the prop there (the gate of the tap, or the paint, ends the guide).
// A board guide that cannot be shown (a target cell without a piece) marks its level's guide done, so
// the gate never waits for a target that is not there.
// Depends on PageData (guidePending), the layout gate's pictures and the engine's actions.
#include <algorithm>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

constexpr int kPanelTag = 3;  // the moves/time panel in the HUD
constexpr int kLiftZ = 20, kPointerZ = 40, kDimZ = 10;
constexpr std::uint8_t kBoardDim = 128, kExplainDim = 130;
constexpr int kPropButtonZ = 10, kPropBurstZ = 100;

struct BoardGuide {
    int level;
    const char* picture;
    std::vector<int> targets;
};

const BoardGuide kBoardGuides[] = {
    {1, "p25-01.png1", {42, 43}},
    {2, "p25-02.png1", {42, 43, 44, 62, 63}},
    {3, "p25-03.png1", {42, 43, 44, 61, 62, 63, 64}},
    {4, "p25-04.png1", {40, 41, 42, 43, 44, 60, 61, 62, 63}},
    {5, "p25-05-01.png1", {43, 63}},
    {31, "p25-05-07.png1", {43, 63, 83}},
    {93, "p25-05-10.png1", {3, 23, 43, 24}},
};

struct ExplainingGuide {
    int level;
    const char* picture;
    float pictureLift;  // the picture moves up by this share of its height
    bool pulsingOk;
};

const ExplainingGuide kExplainingGuides[] = {
    {7, "p25-05-02.png1", 0, false},    {9, "p25-05-03.png1", 1, true},
    {15, "p25-05-04.png1", 0, false},   {16, "p25-05-05.png1", 0.5f, true},
    {23, "p25-05-06.png1", 0.5f, true}, {52, "p25-05-08.png1", 0.5f, true},
    {75, "p25-05-09.png1", 0.6f, true},
};
constexpr int kFirstLevel = 1, kArrowLevel = 7, kCounterLevel = 15, kWoodLevel = 9, kNutLevel = 23,
              kIceLevel = 52, kWallLevel = 75, kBubbleLevel = 31;
constexpr int kBombGuideLevels[] = {2, 3, 4};
constexpr int kOpeningBoardGuides[] = {31, 93};  // their board guide opens input (the bombs wait for it)

std::uint8_t& pendingFlag(int level) {
    return PageData::getInstance()->guidePending[static_cast<std::size_t>(level - 1)];
}

bool guidePending(int level) {
    return level >= 1 && level <= PageData::kLevelCount && pendingFlag(level) != 0;
}

engine::Action* pulse(float scale, float down, float up) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(down, scale), engine::ScaleTo::create(up, 1.0f)));
}

}  // namespace

engine::LayerColor* PageRun::createGuideDimming(std::uint8_t alpha) {
    engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, alpha}, vv_dsWidth(), vv_dsHeight());
    dim->setIgnoreAnchorPointForPosition(false);
    dim->setAnchorPoint({0.5f, 0.5f});
    dim->setPosition(pieceLayer->getContentSize().width / 2, pieceLayer->getContentSize().height / 2);
    pieceLayer->addChild(dim, kDimZ, kGuideDimTag);
    dim->setVisible(false);
    dim->runAction(engine::Sequence::create(engine::ScaleTo::create(0.01f, 1.06f), engine::Show::create()));
    return dim;
}

engine::Node* PageRun::createGuideTop(const engine::Node* dim) {
    engine::Node* top = engine::Node::create();
    top->setContentSize(dim->getContentSize());
    top->setIgnoreAnchorPointForPosition(false);
    top->setAnchorPoint(dim->getAnchorPoint());
    top->setPosition(dim->getPosition());
    boardLayer->addChild(top, coverLayer->getLocalZOrder() + 1, kGuideTopTag);
    top->setVisible(false);
    top->runAction(engine::Sequence::create(engine::ScaleTo::create(0.01f, 1.06f), engine::Show::create()));
    return top;
}

void PageRun::createModeGuide(const char* picture) {
    const int level = PageData::getInstance()->currentLevel;
    engine::LayerColor* dim = createGuideDimming(kBoardDim);
    const bool complete =
        std::ranges::all_of(guideTargets, [this](int tag) { return pieceLayer->getChildByTag(tag); });
    if (!complete || guideTargets.empty()) {
        // Not shown: the level plays without its guide rather than waiting for a missing target.
        dim->removeFromParent();
        guideTargets.clear();
        pendingFlag(level) = 0;
        return;
    }
    for (int tag : guideTargets) {
        pieceLayer->getChildByTag(tag)->setLocalZOrder(kLiftZ);
        if (level == kBubbleLevel) {
            if (engine::Node* cover = coverLayer->getChildByTag(tag)) cover->setLocalZOrder(kLiftZ);
        }
    }
    dim->addChild(createBulletinGuide(picture, {0.5f * vv_dsWidth(), 0.25f * vv_dsHeight()}), kLiftZ);
    const engine::Node* first = pieceLayer->getChildByTag(guideTargets.front());
    pieceLayer->addChild(createFingerGuide(first->getPosition()), kPointerZ, kGuideFingerTag);
}

void PageRun::createGoalGuide(const char* picture, engine::Vec2 point) {
    const int level = PageData::getInstance()->currentLevel;
    pendingFlag(kFirstLevel) = 0;
    guideTargets.clear();
    engine::LayerColor* dim = createGuideDimming(kExplainDim);
    VVMenu* blocker = VVMenu::createWithImage("p1-01.png1", "", "");
    blocker->setOpacity(0);
    dim->addChild(blocker, 0);

    const ExplainingGuide* guide = nullptr;
    for (const ExplainingGuide& g : kExplainingGuides) {
        if (g.level == level) guide = &g;
    }
    engine::Node* top = createGuideTop(dim);
    VVSprite* shown = createBulletinGuide(picture, {vv_dsWidth() / 2, vv_dsHeight() / 2});
    const float height = shown->getContentSize().height;
    if (guide) shown->setPositionY(shown->getPositionY() + guide->pictureLift * height);
    top->addChild(shown, 1);

    VVMenu* ok = VVMenu::createWithImage("p25-09.png1", "", "");
    ok->setPosition(shown->getPosition() - engine::Vec2(0, height / 2));
    top->addChild(ok, 2);
    if (guide && guide->pulsingOk) ok->runAction(pulse(1.15f, 0.8f, 0.5f));
    ok->setMenuCallback([this](VVMenu*) { closeGoalGuide(); });

    guideArrow = nullptr;
    if (level == kFirstLevel) {
        const engine::Vec2 at = dim->convertToNodeSpace(hudLayer->convertToWorldSpace(point));
        engine::Node* arrow = createArrowheadGuide(at);
        const engine::Size size = arrow->getContentSize();
        arrow->setPosition(at + engine::Vec2(-0.2f * size.width, -1.3f * size.height));
        dim->addChild(arrow, kPointerZ);
        guideArrow = arrow;
    } else if (level == kArrowLevel) {
        guideTargets = {40, 80, 120};
        if (const engine::Node* piece = pieceLayer->getChildByTag(80)) {
            engine::Node* arrow = createArrowheadGuide(piece->getPosition());
            const engine::Size size = arrow->getContentSize();
            arrow->setPosition(piece->getPosition() + engine::Vec2(-0.5f * size.width, 1.3f * size.height));
            pieceLayer->addChild(arrow, kPointerZ);
            guideArrow = arrow;
        }
    } else if (level == kCounterLevel) {
        if (engine::Node* panel = hudLayer->getChildByTag(kPanelTag)) {
            panel->setLocalZOrder(panel->getLocalZOrder() + 10);
            engine::Node* arrow = createArrowheadGuide(panel->getPosition());
            const engine::Size size = arrow->getContentSize();
            arrow->setPosition(panel->getPosition() + engine::Vec2(0.5f * size.width, -1.3f * size.height));
            hudLayer->addChild(arrow, kPointerZ);
            guideArrow = arrow;
        }
    } else if (level == kWoodLevel) {
        guideTargets = getAppointTypeSquareTag(pieceLayer, cellcode::kWood);
    } else if (level == kNutLevel) {
        guideTargets = getAppointTypeSquareTag(pieceLayer, cellcode::kNutWall);
    } else if (level == kIceLevel) {
        guideTargets = getAppointTypeSquareTag(pieceLayer, cellcode::kIce);
    } else if (level == kWallLevel) {
        for (int code = cellcode::kFirstWall; code <= cellcode::kLastWall; ++code) {
            const std::vector<int> walls = getAppointTypeSquareTag(pieceLayer, code);
            guideTargets.insert(guideTargets.end(), walls.begin(), walls.end());
        }
    }
    for (int tag : guideTargets) {
        if (engine::Node* piece = pieceLayer->getChildByTag(tag))
            piece->setLocalZOrder(piece->getLocalZOrder() + kLiftZ);
    }
}

void PageRun::closeGoalGuide() {
    VVPlayer::getInstance()->playEffect("music/botton.wav");
    const int level = PageData::getInstance()->currentLevel;
    if (level != kFirstLevel) {
        if (guidePending(level)) pendingFlag(level) = 0;
        BuyBombIntoPlay();
    }
    if (level == kCounterLevel) {
        if (engine::Node* panel = hudLayer->getChildByTag(kPanelTag))
            panel->setLocalZOrder(panel->getLocalZOrder() - 10);
    }
    for (int tag : guideTargets) {
        if (engine::Node* piece = pieceLayer->getChildByTag(tag))
            piece->setLocalZOrder(piece->getLocalZOrder() - kLiftZ);
    }
    if (guideArrow) guideArrow->removeFromParent();
    guideArrow = nullptr;
    pieceLayer->removeChildByTag(kGuideDimTag);
    boardLayer->removeChildByTag(kGuideTopTag);
    guideTargets.clear();
}

VVSprite* PageRun::createBulletinGuide(const char* picture, engine::Vec2 point) {
    VVSprite* sprite = VVSprite::create(picture);
    sprite->setPosition(point);
    return sprite;
}

VVSprite* PageRun::createFingerGuide(engine::Vec2 point) {
    VVSprite* finger = createBulletinGuide("p25-08.png1", point);
    finger->setAnchorPoint({0, 1});
    finger->runAction(pulse(0.85f, 0.5f, 0.5f));
    return finger;
}

VVSprite* PageRun::createArrowheadGuide(engine::Vec2 point) {
    VVSprite* arrow = createBulletinGuide("p9-23.png1", point);
    arrow->setAnchorPoint({0, 1});
    if (PageData::getInstance()->currentLevel != kArrowLevel) arrow->setRotation(180);
    arrow->runAction(pulse(0.85f, 0.5f, 0.5f));
    return arrow;
}

int PageRun::getBombTag() {
    const engine::Size size = levelData.getMapSize();
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            const engine::Node* piece = pieceLayer->getChildByTag(ColandRowChangeTag(row, column));
            if (piece && cellcode::isSpecial(cellcode::codeOf(piece))) return ColandRowChangeTag(row, column);
        }
    }
    return -5;
}

std::vector<int> PageRun::getAppointTypeSquareTag(engine::Layer* layer, int code) {
    std::vector<int> tags;
    const engine::Size size = levelData.getMapSize();
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            const engine::Node* sprite = layer->getChildByTag(ColandRowChangeTag(row, column));
            if (sprite && cellcode::codeOf(sprite) == code) tags.push_back(ColandRowChangeTag(row, column));
        }
    }
    return tags;
}

void PageRun::createPropGuide(int tag) {
    engine::Node* button = hudLayer->getChildByTag(tag);
    if (!button) return;
    button->setLocalZOrder(kPropButtonZ);
    engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, kExplainDim});
    VVMenu* blocker = VVMenu::createWithImage("p1-01.png1", "", "");
    blocker->setOpacity(0);
    dim->addChild(blocker, 0);
    dim->addChild(createBulletinGuide("p26-01.png1", {vv_dsWidth() / 2, vv_dsHeight() / 2}), 1);
    hudLayer->addChild(dim, kPropButtonZ - 1, kGuideDimTag);
    if (VVParticle* burst = burstAt(hudLayer, "parts/goal.plist", button->getPosition()))
        burst->setLocalZOrder(kPropBurstZ);
    // The bar lies at the bottom edge: a finger hanging below the button would be off the screen, so it
    // is turned over and points down at the button from above.
    VVSprite* finger = createFingerGuide(button->getPosition());
    const engine::Size size = button->getContentSize();
    finger->setRotation(180);
    finger->setPosition(button->getPosition() + engine::Vec2(0.1f * size.width, 0.3f * size.height));
    hudLayer->addChild(finger, kPropButtonZ + 1, kGuideFingerTag);
}

void PageRun::ClickPropGuide(int tag) {
    const int k = tag - kUseButtonTag;
    engine::Node* button = hudLayer->getChildByTag(tag);
    if (button) button->setLocalZOrder(1);
    createGuideDimming(kExplainDim);
    guideTargets = {propGuideCell};
    pieceLayer->addChild(createFingerGuide(TagConverPoint(propGuideCell)), kDimZ + 2, kGuideFingerTag);
    if (engine::Node* piece = pieceLayer->getChildByTag(propGuideCell)) piece->setLocalZOrder(kDimZ + 1);
    // Armed as from the bar; the cover lies under the board, so the guide cell stays tappable.
    setPropCoverLayer(tag);
    propInUse = true;
    activeProp = k;
}

void PageRun::guideAfterGoals() {
    const int level = PageData::getInstance()->currentLevel;
    if (!guidePending(level)) return;
    for (const BoardGuide& guide : kBoardGuides) {
        if (guide.level != level) continue;
        if (level == kTutorialBombLevel) JudgeNearBombOne();
        guideTargets = guide.targets;
        createModeGuide(guide.picture);
        if (guidePending(level) &&
            std::ranges::find(kOpeningBoardGuides, level) != std::end(kOpeningBoardGuides)) {
            startEnded = true;
            openInputAfterStart();
        }
        return;
    }
    for (const ExplainingGuide& guide : kExplainingGuides) {
        if (guide.level == level) createGoalGuide(guide.picture, {});
    }
}

void PageRun::guideAfterClear() {
    const int level = PageData::getInstance()->currentLevel;
    if (std::ranges::find(kBombGuideLevels, level) == std::end(kBombGuideLevels) || !guidePending(level))
        return;
    if (pieceLayer->getChildByTag(kGuideDimTag)) return;  // the bomb guide is already showing
    const int bomb = getBombTag();
    if (bomb < 0) {
        pendingFlag(level) = 0;
        return;
    }
    guideTargets = {bomb};
    createModeGuide(pictureName("p25-0%d-01.png1", level));
}

void PageRun::guideAfterGoalFlight(engine::Vec2 point) {
    if (PageData::getInstance()->currentLevel != kFirstLevel || !guidePending(kFirstLevel)) return;
    if (pieceLayer->getChildByTag(kGuideDimTag)) return;
    createGoalGuide("p25-01-01.png1", point);
}
