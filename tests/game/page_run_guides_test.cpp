// The tutorial guides on the built levels: each board guide's picture, finger and target cells, the
// gate that lets only those cells take a tap, the guide ending with its flag cleared (and never shown
// again), the bomb guide of levels 2-4, level 1's goal guide, the explaining guides with their OK
// button that brings the pre-level bombs, level 5's two preset bombs firing together, the launcher that
// marks only the prop guides as seen, and real pixels of a dimmed board.
#include <gmock/gmock.h>

#include "Classes/CellCode.h"
#include "Classes/DesktopKeys.h"
#include "Classes/PageRunLaunch.h"
#include "board_file.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/View.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "page_run_fixture.h"

namespace {

using engine::Vec2;
using page_run_test::boxes;
using page_run_test::codeAt;
using testing::ElementsAreArray;

std::string levelFile(int level) {
    return PROJECT_RESOURCES_DIR "/tiled/TiledMap" + std::to_string(level) + ".tmx";
}

bool shows(const engine::Node* node, const std::string& name) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite &&
           sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// A direct child of parent that shows the picture, or null.
engine::Node* childShowing(const engine::Node* parent, const std::string& name) {
    for (engine::Node* child : parent->getChildren()) {
        if (shows(child, name)) return child;
    }
    return nullptr;
}

std::uint8_t& pending(int level) {
    return PageData::getInstance()->guidePending[static_cast<std::size_t>(level - 1)];
}

class Guides : public page_run_test::LevelScreen {
protected:
    // Level n as the player record's current level, its guide pending as given.
    PageRun* openLevel(int level, bool guide = true, std::uint32_t seed = 1) {
        PageData* data = PageData::getInstance();
        data->movesUsed = data->score = 0;
        data->currentLevel = level;
        pending(level) = guide ? 1 : 0;
        return open(levelFile(level), seed);
    }
    static engine::Node* dimming(const PageRun* page) {
        return page->pieceLayer->getChildByTag(PageRun::kGuideDimTag);
    }
    static engine::Node* finger(const PageRun* page) {
        return page->pieceLayer->getChildByTag(PageRun::kGuideFingerTag);
    }
    bool untilGuide(const PageRun* page, unsigned maxFrames = 900) {
        return headless_->runUntil([page] { return dimming(page) != nullptr; }, maxFrames);
    }
    // An explaining guide's picture and OK button, over everything of the board.
    static engine::Node* guideTop(const PageRun* page) {
        return page->boardLayer->getChildByTag(PageRun::kGuideTopTag);
    }
    // The OK button of an explaining guide: the menu above the board showing "p25-09.png1".
    static engine::Menu* okButton(const PageRun* page) {
        const engine::Node* top = guideTop(page);
        if (!top) return nullptr;
        for (engine::Node* child : top->getChildren()) {
            auto* menu = dynamic_cast<VVMenu*>(child);
            if (menu && shows(menu->getNormalNode(), "p25-09.png1")) return menu;
        }
        return nullptr;
    }
    void TearDown() override {
        vv_setNewestSceneForMenu(nullptr);
        LevelScreen::TearDown();
    }
    // A tap on a button of the current level screen (its scene the one whose buttons are live).
    void press(const engine::Menu* button) {
        vv_setNewestSceneForMenu(scene_.get());
        auto* menu = dynamic_cast<const VVMenu*>(button);
        const engine::Node* item = menu->getItem();
        headless_->tap(item->convertToWorldSpace(
            Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2)));
    }
    // Codes of all piece-layer cells, for "nothing happened".
    static std::map<int, int> board(const PageRun* page) {
        std::map<int, int> codes;
        for (const engine::Node* child : page->pieceLayer->getChildren())
            if (child->getTag() < 200) codes[child->getTag()] = static_cast<int>(child->getUserData());
        return codes;
    }
};

// Board guides: dimming with the picture, the target pieces lifted above it, the finger on the first
// target; a tap elsewhere does nothing; a tap on a target ends the guide and plays as usual.
TEST_F(Guides, BoardGuidesLetOnlyTheirTargetsTakeATap) {
    struct Case {
        int level;
        const char* picture;
        std::vector<int> targets;
        int refused;           // a board cell that is no target
        bool clearedByTheTap;  // levels 1-4 keep their flag for their later guides
    } cases[] = {
        {1, "p25-01.png1", {42, 43}, 0, false},
        {2, "p25-02.png1", {42, 43, 44, 62, 63}, 0, false},
        {3, "p25-03.png1", {42, 43, 44, 61, 62, 63, 64}, 0, false},
        {4, "p25-04.png1", {40, 41, 42, 43, 44, 60, 61, 62, 63}, 0, false},
        {5, "p25-05-01.png1", {43, 63}, 0, true},
        {31, "p25-05-07.png1", {43, 63, 83}, 0, true},
        {93, "p25-05-10.png1", {3, 23, 43, 24}, 44, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        boxes().clear();
        PageRun* page = openLevel(c.level);
        ASSERT_NE(page, nullptr);
        stage(1);
        ASSERT_TRUE(untilGuide(page));
        ASSERT_TRUE(untilInputOpen(page));
        const engine::Node* dim = dimming(page);
        EXPECT_NE(childShowing(dim, c.picture), nullptr);
        EXPECT_EQ(dim->getLocalZOrder(), 10);
        EXPECT_THAT(page->guideTargets, ElementsAreArray(c.targets));
        for (int tag : c.targets)
            EXPECT_EQ(page->pieceLayer->getChildByTag(tag)->getLocalZOrder(), 20) << tag;
        ASSERT_NE(finger(page), nullptr);
        EXPECT_TRUE(shows(finger(page), "p25-08.png1"));
        EXPECT_EQ(finger(page)->getPosition(), page->TagConverPoint(c.targets.front()));
        EXPECT_EQ(finger(page)->getAnchorPoint(), Vec2(0, 1));

        const std::map<int, int> before = board(page);
        tapCell(page, c.refused);
        run(30);
        EXPECT_EQ(board(page), before);
        EXPECT_NE(dimming(page), nullptr);
        EXPECT_EQ(PageData::getInstance()->movesUsed, 0);

        tapCell(page, c.targets.front());
        run(1);
        EXPECT_EQ(dimming(page), nullptr);
        EXPECT_EQ(finger(page), nullptr);
        EXPECT_EQ(pending(c.level) == 0, c.clearedByTheTap);
        ASSERT_TRUE(untilInputOpen(page, 1200));
        EXPECT_NE(board(page), before);
        EXPECT_THAT(boxes(), testing::IsEmpty());
    }
}

// A guide whose flag is cleared is never shown: no dimming, every cell takes a tap.
// A guide still marked pending but with nothing on screen and no target (its goal flight never came)
// must not refuse every tap for the rest of the level.
TEST_F(Guides, APendingGuideWithNothingShowingLetsTapsThrough) {
    PageRun* page = openLevel(1);
    stage(1);
    ASSERT_TRUE(untilInputOpen(page));
    page->pieceLayer->removeChildByTag(PageRun::kGuideDimTag);
    page->pieceLayer->removeChildByTag(PageRun::kGuideFingerTag);
    page->guideTargets.clear();
    ASSERT_EQ(pending(1), 1);
    for (const auto& [tag, code] : board(page)) {
        page->clearedGroup.clear();
        page->CheckFourSides(tag, tag % 20, tag / 20);
        page->visitedSet.clear();
        const bool pair = page->clearedGroup.size() > 1;
        page->clearedGroup.clear();
        if (!pair) continue;
        ASSERT_TRUE(playTurn(page, tag));
        break;
    }
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
}

TEST_F(Guides, ADoneGuideIsNeverShown) {
    for (int level : {1, 2, 5, 7, 9, 15, 31, 93}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        PageRun* page = openLevel(level, false);
        stage(1);
        ASSERT_TRUE(untilInputOpen(page));
        run(120);
        EXPECT_EQ(dimming(page), nullptr);
        EXPECT_TRUE(page->guideTargets.empty());
        EXPECT_TRUE(page->inputOpen);
    }
}

// Level 5: the two preset bombs, the glow renewed before the guide; a tap on either fires both as the
// combination of a line bomb and a sudoku bomb (32).
TEST_F(Guides, LevelFivePresetBombsFireTogether) {
    for (int target : {43, 63}) {
        SCOPED_TRACE(testing::Message() << "tapped " << target);
        PageRun* page = openLevel(5);
        stage(1);
        ASSERT_TRUE(untilGuide(page));
        ASSERT_TRUE(untilInputOpen(page));
        EXPECT_THAT((std::set{codeAt(page, 43), codeAt(page, 63)}),
                    testing::AnyOf(testing::ElementsAre(22, 24), testing::ElementsAre(23, 24)));
        EXPECT_GT(page->pieceLayer->getChildByTag(43)->getChildrenCount(), 0u);  // the glow
        tapCell(page, target);
        run(1);
        EXPECT_EQ(pending(5), 0);
        EXPECT_THAT(page->bombGroup, testing::SizeIs(2));
        EXPECT_TRUE(page->bombGroup.contains(43) && page->bombGroup.contains(63));
        EXPECT_EQ(page->BombStatusNumber(), 32);
        ASSERT_TRUE(untilInputOpen(page, 1200));
        // Three rows and three columns: far more than one line of the board.
        EXPECT_GE(PageData::getInstance()->score, 100 * 30);
    }
}

// Levels 2-4: the group of the first guide leaves a special piece, which the bomb guide then points at;
// firing it leaves none, which ends the tutorial.
TEST_F(Guides, BombGuideOfLevelsTwoToFourPointsAtTheNewSpecialPiece) {
    for (int level : {2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        PageRun* page = openLevel(level);
        stage(1);
        ASSERT_TRUE(untilGuide(page));
        ASSERT_TRUE(untilInputOpen(page));
        tapCell(page, 42);
        run(1);
        ASSERT_TRUE(untilInputOpen(page, 1200));
        ASSERT_NE(dimming(page), nullptr);
        const int bomb = page->getBombTag();
        ASSERT_GE(bomb, 0);
        EXPECT_THAT(page->guideTargets, ElementsAreArray({bomb}));
        EXPECT_NE(childShowing(dimming(page), "p25-0" + std::to_string(level) + "-01.png1"), nullptr);
        EXPECT_EQ(finger(page)->getPosition(), page->TagConverPoint(bomb));
        EXPECT_EQ(pending(level), 1);
        int guarded = 0;
        while (pending(level) && guarded++ < 5) {
            tapCell(page, page->guideTargets.front());
            run(1);
            ASSERT_TRUE(untilInputOpen(page, 1800));
        }
        EXPECT_EQ(pending(level), 0);
        EXPECT_EQ(dimming(page), nullptr);
    }
}

// A board guide whose first clear leaves no special piece ends there, and one whose target cell has no
// piece is not shown at all: the level plays on either way.
TEST_F(Guides, BombGuideEndsWithoutASpecialPieceAndAMissingTargetShowsNoGuide) {
    TempDirectory dir;
    board_file::Board pair{.cells = {}, .pieceTypes = {2, 3}};
    for (int row = 0; row < 9; ++row) {
        std::string line;
        for (int column = 0; column < 9; ++column) line += (row + column) % 2 ? '2' : '3';
        pair.cells.push_back(line);
    }
    pair.cells[2][2] = pair.cells[3][2] = '1';
    PageData::getInstance()->currentLevel = 2;
    open(board_file::write(dir.path().string(), "pair", pair));
    PageRun* page = dynamic_cast<PageRun*>(scene_->getChildren().front());
    stage(1);
    ASSERT_TRUE(untilGuide(page));
    ASSERT_TRUE(untilInputOpen(page));
    tapCell(page, 42);
    run(1);
    ASSERT_TRUE(untilInputOpen(page, 1200));
    EXPECT_EQ(pending(2), 0);
    EXPECT_EQ(dimming(page), nullptr);

    board_file::Board small{.cells = {"23", "32"}};
    PageData::getInstance()->currentLevel = 3;
    pending(3) = 1;
    open(board_file::write(dir.path().string(), "small", small));
    page = dynamic_cast<PageRun*>(scene_->getChildren().front());
    stage(1);
    ASSERT_TRUE(untilInputOpen(page));
    EXPECT_EQ(dimming(page), nullptr);
    EXPECT_EQ(pending(3), 0);
    EXPECT_TRUE(page->guideTargets.empty());
}

// Level 1: after the board guide's group, the first goal piece at its icon brings the goal guide (its
// flag cleared at once), an arrow pointing at the icon; OK closes it without placing pre-level bombs.
TEST_F(Guides, LevelOneGoalGuideAfterTheFirstGoalFlight) {
    PageRun* page = openLevel(1);
    stage(1);
    ASSERT_TRUE(untilGuide(page));
    ASSERT_TRUE(untilInputOpen(page));
    tapCell(page, 42);
    run(1);
    ASSERT_TRUE(untilGuide(page, 120));
    EXPECT_EQ(pending(1), 0);
    const engine::Node* dim = dimming(page);
    EXPECT_NE(childShowing(guideTop(page), "p25-01-01.png1"), nullptr);
    const engine::Node* arrow = childShowing(dim, "p9-23.png1");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getRotation(), 180);
    EXPECT_EQ(arrow->getLocalZOrder(), 40);
    ASSERT_NE(okButton(page), nullptr);

    // The dimming takes every tap except the OK button's.
    run(60);
    const std::map<int, int> before = board(page);
    tapCell(page, 0);
    run(30);
    EXPECT_EQ(board(page), before);

    PageData::getInstance()->bombChosen[1] = 1;
    press(okButton(page));
    run(1);
    EXPECT_EQ(dimming(page), nullptr);
    EXPECT_EQ(PageData::getInstance()->bombChosen[1], 1);
    EXPECT_EQ(page->pieceLayer->getChildByTag(PageRun::kBombLauncherTag), nullptr);
    EXPECT_TRUE(page->inputOpen);
}

// Explaining guides: the picture with its OK button over the board, the level's lifted cells or arrow;
// the pre-level bombs and open input come only after OK, which marks the guide done.
TEST_F(Guides, ExplainingGuidesBringTheBombsAfterOk) {
    struct Case {
        int level;
        const char* picture;
        int liftedCode;  // 0: fixed targets or none
        std::vector<int> fixedTargets;
        bool arrowOnBoard, arrowInHud;
    } cases[] = {
        {7, "p25-05-02.png1", 0, {40, 80, 120}, true, false},
        {9, "p25-05-03.png1", cellcode::kWood, {}, false, false},
        {15, "p25-05-04.png1", 0, {}, false, true},
        {16, "p25-05-05.png1", 0, {}, false, false},
        {23, "p25-05-06.png1", cellcode::kNutWall, {}, false, false},
        {52, "p25-05-08.png1", cellcode::kIce, {}, false, false},
        {75, "p25-05-09.png1", -1, {}, false, false},  // -1: every colour wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        boxes().clear();
        PageRun* page = openLevel(c.level);
        PageData::getInstance()->bombChosen[1] = 1;
        stage(1);
        ASSERT_TRUE(untilGuide(page));
        run(30);
        EXPECT_FALSE(page->inputOpen);
        EXPECT_EQ(PageData::getInstance()->bombChosen[1], 1);
        ASSERT_NE(dimming(page), nullptr);
        const engine::Node* picture = childShowing(guideTop(page), c.picture);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(okButton(page), nullptr);
        // The picture and its button draw over the covers and every lifted piece.
        EXPECT_GT(guideTop(page)->getLocalZOrder(), page->coverLayer->getLocalZOrder());
        EXPECT_GT(guideTop(page)->getLocalZOrder(), page->pieceLayer->getLocalZOrder());

        std::vector<int> expected = c.fixedTargets;
        for (const engine::Node* sprite : page->pieceLayer->getChildren()) {
            const int code = static_cast<int>(sprite->getUserData());
            if (c.liftedCode != 0 && sprite->getTag() < 200 &&
                (code == c.liftedCode || (c.liftedCode < 0 && cellcode::isWall(code))))
                expected.push_back(sprite->getTag());
        }
        if (c.liftedCode != 0) {
            EXPECT_FALSE(expected.empty());
        }
        EXPECT_THAT(page->guideTargets, testing::UnorderedElementsAreArray(expected));
        for (int tag : page->guideTargets) {
            if (const engine::Node* piece = page->pieceLayer->getChildByTag(tag)) {
                EXPECT_GE(piece->getLocalZOrder(), 20);
            }
        }
        const engine::Node* boardArrow = childShowing(page->pieceLayer, "p9-23.png1");
        const engine::Node* hudArrow = childShowing(page->hudLayer, "p9-23.png1");
        EXPECT_EQ(boardArrow != nullptr, c.arrowOnBoard);
        EXPECT_EQ(hudArrow != nullptr, c.arrowInHud);
        if (boardArrow) {
            EXPECT_EQ(boardArrow->getRotation(), 0);
        }
        if (hudArrow) {
            EXPECT_EQ(page->hudLayer->getChildByTag(3)->getLocalZOrder(), 11);
        }

        press(okButton(page));
        run(1);
        EXPECT_EQ(pending(c.level), 0);
        EXPECT_EQ(dimming(page), nullptr);
        EXPECT_EQ(guideTop(page), nullptr);
        EXPECT_TRUE(page->guideTargets.empty());
        EXPECT_EQ(PageData::getInstance()->bombChosen[1], 0);
        EXPECT_EQ(childShowing(page->pieceLayer, "p9-23.png1"), nullptr);
        EXPECT_EQ(childShowing(page->hudLayer, "p9-23.png1"), nullptr);
        EXPECT_EQ(page->hudLayer->getChildByTag(3)->getLocalZOrder(), 1);
        for (int tag : expected) {
            if (const engine::Node* piece = page->pieceLayer->getChildByTag(tag)) {
                EXPECT_LT(piece->getLocalZOrder(), 20);
            }
        }
        ASSERT_TRUE(untilInputOpen(page));
        EXPECT_THAT(boxes(), testing::IsEmpty());
    }
}

// The desktop launcher leaves every guide pending for the game, the prop guides too.
TEST_F(Guides, LauncherMarksNoGuideAsSeen) {
    for (int level : {8, 12, 19, 25, 33, 1, 5, 7, 93}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        PageData::getInstance()->guidePending.fill(1);
        PageRunLaunch launch(level);
        headless_ = std::make_unique<engine::HeadlessApplication>();
        ASSERT_TRUE(headless_->run(launch, 1));
        EXPECT_EQ(pending(level), 1);
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
    }
}

// With the keyboard alone: Enter presses the use button a prop guide points at and arms the prop; a
// second Enter presses nothing (the guide then waits for its cell, which the board's cursor taps).
TEST_F(Guides, EnterPressesThePropAPropGuidePointsAt) {
    const int k = 1;
    PageRun* page = openLevel(PageRun::propGuideLevel(k));
    ASSERT_NE(page, nullptr);
    stage(1);
    vv_setNewestSceneForMenu(scene_.get());
    ASSERT_TRUE(
        headless_->runUntil([page] { return page->hudLayer->getChildByTag(PageRun::kGuideDimTag); }, 900));
    ASSERT_TRUE(untilInputOpen(page));
    EXPECT_TRUE(pressKeyOnScreen(engine::Key::Enter));
    run(2);
    EXPECT_EQ(page->activeProp, k);
    EXPECT_THAT(page->guideTargets, ElementsAreArray({page->propGuideCell}));
    EXPECT_FALSE(pressKeyOnScreen(engine::Key::Enter));
    run(2);
    EXPECT_EQ(page->activeProp, k) << "still armed";
}

// The prop guides of levels 8, 12, 19, 25 and 33: the new prop is unlocked and its use button lifted
// out of the dimmed HUD with a finger on it; pressing it arms the prop and points at the prop guide
// cell, the only cell that takes a tap; the prop then works there and the guide is done.
TEST_F(Guides, EachPropGuideWalksThroughToItsEnd) {
    for (int k = 1; k <= 5; ++k) {
        const int level = PageRun::propGuideLevel(k);
        SCOPED_TRACE(testing::Message() << "level " << level);
        SetUp();
        PageData* data = PageData::getInstance();
        PageRun* page = openLevel(level);
        ASSERT_NE(page, nullptr);
        stage(1);
        vv_setNewestSceneForMenu(scene_.get());
        ASSERT_TRUE(headless_->runUntil(
            [page] { return page->hudLayer->getChildByTag(PageRun::kGuideDimTag); }, 900));
        ASSERT_TRUE(untilInputOpen(page));
        EXPECT_EQ(data->propUnlocked[static_cast<std::size_t>(k - 1)], 1);
        engine::Node* use = page->hudLayer->getChildByTag(PageRun::kUseButtonTag + k);
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(use->getLocalZOrder(), 10);
        EXPECT_NE(page->hudLayer->getChildByTag(PageRun::kGuideFingerTag), nullptr);
        for (int other = 1; other <= 5; ++other) {
            if (other != k) EXPECT_EQ(page->hudLayer->getChildByTag(PageRun::kUseButtonTag + other), nullptr);
        }
        // The board takes no tap while the button is pointed at.
        const auto before = board(page);
        headless_->tap(page->boardLayer->convertToWorldSpace(page->TagConverPoint(page->propGuideCell)));
        run(30);
        EXPECT_EQ(board(page), before);

        press(dynamic_cast<engine::Menu*>(use));
        run(2);
        EXPECT_EQ(page->hudLayer->getChildByTag(PageRun::kGuideDimTag), nullptr);
        EXPECT_NE(dimming(page), nullptr);
        EXPECT_NE(finger(page), nullptr);
        EXPECT_THAT(page->guideTargets, ElementsAreArray({page->propGuideCell}));
        EXPECT_TRUE(page->propInUse);
        EXPECT_EQ(page->activeProp, k);
        headless_->tap(page->boardLayer->convertToWorldSpace(page->TagConverPoint(0)));
        run(30);
        EXPECT_EQ(board(page), before) << "only the guide cell takes a tap";
        EXPECT_TRUE(page->propInUse);

        headless_->tap(page->boardLayer->convertToWorldSpace(page->TagConverPoint(page->propGuideCell)));
        run(2);
        EXPECT_EQ(dimming(page), nullptr);
        if (k == 5) {
            EXPECT_EQ(pending(level), 1) << "the paint ends its guide when it is done";
            run(40);
            engine::Node* palette =
                page->hudLayer->getChildByTag(PageRun::kPropCoverTag)->getChildByTag(PageRun::kPaletteTag);
            ASSERT_NE(palette, nullptr);
            for (engine::Node* child : palette->getChildren()) {
                if (child->getTag() != PageRun::kPaletteCloseTag) {
                    press(dynamic_cast<engine::Menu*>(child));
                    break;
                }
            }
        }
        EXPECT_EQ(pending(level), 0);
        // The prop's clear may win the level (level 25's magnet meets its goal): then input stays shut.
        ASSERT_TRUE(headless_->runUntil(
            [page] { return page->inputOpen || page->outcome != PageRun::Outcome::Playing; }, 600));
        run(60);
        EXPECT_TRUE(page->inputOpen || page->outcome == PageRun::Outcome::Won);
        EXPECT_FALSE(page->propInUse);
        EXPECT_EQ(data->propCount[static_cast<std::size_t>(k - 1)], 2);
        EXPECT_EQ(use->getLocalZOrder(), 1);
        EXPECT_EQ(page->hudLayer->getChildByTag(PageRun::kPropCoverTag), nullptr);
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        TearDown();
    }
}

// Real pixels: the board guide dims every cell but its targets.
TEST_F(Guides, DimmedBoardKeepsTheTargetsBright) {
    auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    engine::attachRendererToView(*engine::Director::getInstance()->getView(), *renderer);
    PageRun* page = openLevel(1);
    stage(1);
    ASSERT_TRUE(untilGuide(page));
    ASSERT_TRUE(untilInputOpen(page));
    run(30);
    const engine::Image guided = engine::captureFrame(*renderer);
    if (const char* out = std::getenv("GUIDE_SCREENSHOT")) guided.saveToPNG(out);
    dimming(page)->setVisible(false);
    finger(page)->setVisible(false);
    const engine::Image plain = engine::captureFrame(*renderer);
    ASSERT_FALSE(guided.empty());
    auto brightness = [](const engine::Image& image, Vec2 point) {
        const engine::Color4B p = image.pixelAt(static_cast<int>(point.x), 1279 - static_cast<int>(point.y));
        return p.r + p.g + p.b;
    };
    for (int tag : {0, 22, 44, 81, 42, 43}) {
        SCOPED_TRACE(testing::Message() << "cell " << tag);
        // Left of the cell centre: clear of the finger, whose tip is at the first target's centre.
        const Vec2 point = page->boardLayer->convertToWorldSpace(page->TagConverPoint(tag) + Vec2(-26, 0));
        const bool target = tag == 42 || tag == 43;
        const int dimmed = brightness(guided, point), bright = brightness(plain, point);
        if (target) {
            EXPECT_EQ(dimmed, bright);
        } else {
            EXPECT_NEAR(dimmed, bright / 2, bright / 8 + 6);
        }
    }
}

}  // namespace
