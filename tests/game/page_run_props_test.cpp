// The in-level props through real taps on small boards written as level files: the bar's buttons are
// pressed where they show on screen and the board is tapped through the touch path. Per prop and thing
// in the cell: what leaves, what stays, the score, the stock taken (and when), the sound, no move
// counted and input open again. Also disarming, the paint's palette, and the prop shop for diamonds.
// New pieces are all blue (4), so a count of codes after the turn tells what left.
#include <gmock/gmock.h>

#include <cstdlib>
#include <map>
#include <string>

#include "Classes/PageDiamondShop.h"
#include "board_screen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/View.h"
#include "engine/render/FrameCapture.h"
#include "page_run_fixture.h"

namespace {

using board_file::Board;
using page_run_test::played;
using page_run_test::tagOf;

// How many sprites of the layer (leaving ones excluded) carry code.
int countOf(const engine::Layer* layer, int code) {
    int n = 0;
    for (const engine::Node* child : layer->getChildren()) {
        if (child->getTag() != PageRun::kLeavingTag && dynamic_cast<const engine::Sprite*>(child) &&
            static_cast<int>(child->getUserData()) == code) {
            ++n;
        }
    }
    return n;
}

std::int32_t& stock(int k) {
    return PageData::getInstance()->propCount[static_cast<std::size_t>(k - 1)];
}

class Props : public page_run_test::BoardScreen {
protected:
    PageRun* startWithBar(const Board& board) {
        PageData::getInstance()->propUnlocked.fill(1);
        return start(board);
    }
    // A tap on a button where it shows on screen.
    // A tap on the button's centre; its callback has run when this returns, and no frame after it.
    void tapButton(const engine::Node* node) {
        auto* menu = dynamic_cast<const VVMenu*>(node);
        ASSERT_NE(menu, nullptr);
        const engine::Node* item = menu->getItem();
        headless_->tap(
            item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2}));
    }
    void press(const engine::Node* node) {
        tapButton(node);
        run(2);
    }
    void pressUse(const PageRun* page, int k) {
        press(page->hudLayer->getChildByTag(PageRun::kUseButtonTag + k));
    }
    static const engine::Node* cover(const PageRun* page) {
        return page->hudLayer->getChildByTag(PageRun::kPropCoverTag);
    }
};

// What each prop does to each kind of thing in the tapped cell (the special pieces' cell rule).
struct Case {
    const char* name;
    int prop;
    std::vector<std::string> cells, covers;
    int nuts;
    int row, column;            // the tapped cell
    int score;                  // 100 per cleared cell
    bool used;                  // the stock falls by one
    std::map<int, int> pieces;  // piece-layer code -> count after the turn
    int locks;                  // locks left
    const char* sound;
};

const Case kCases[] = {
    {"hammer on a piece",
     1,
     {"123", "456", "144"},
     {},
     -1,
     0,
     0,
     100,
     true,
     {{1, 1}, {4, 4}},
     0,
     "prop_one.wav"},
    {"hammer on a lock",
     1,
     {"123", "456", "144"},
     {"L  ", "   ", "   "},
     -1,
     0,
     0,
     100,
     true,
     {{1, 2}},
     0,
     "lock.wav"},
    {"hammer on wood", 1, {"W23", "456", "144"}, {}, -1, 0, 0, 100, true, {{12, 0}}, 0, "prop_one.wav"},
    {"hammer on ice", 1, {"I23", "456", "144"}, {}, -1, 0, 0, 100, true, {{13, 0}}, 0, "ice.wav"},
    {"hammer on a colour wall",
     1,
     {"A23", "456", "144"},
     {},
     -1,
     0,
     0,
     100,
     true,
     {{15, 0}},
     0,
     "prop_one.wav"},
    {"hammer on a nut wall with nuts", 1, {"N23", "456", "144"}, {}, 2, 0, 0, 0, true, {{21, 1}}, 0, nullptr},
    {"hammer on a bare nut wall",
     1,
     {"N23", "456", "144"},
     {},
     0,
     0,
     0,
     100,
     true,
     {{21, 0}},
     0,
     "prop_one.wav"},
    {"hammer on a toy", 1, {"y23", "456", "144"}, {}, -1, 0, 0, 0, false, {{8, 1}}, 0, nullptr},
    {"hammer under a bubble",
     1,
     {"123", "456", "144"},
     {"B  ", "   ", "   "},
     -1,
     0,
     0,
     100,
     true,
     {{1, 1}},
     0,
     "prop_one.wav"},
    {"row sweep: lock, toy, nut wall",
     2,
     {"1yN", "456", "144"},
     {"L  ", "   ", "   "},
     2,
     0,
     0,
     100,
     true,
     {{1, 2}, {8, 1}, {21, 1}},
     0,
     "prop_two.wav"},
    {"row sweep: nothing it can take",
     2,
     {"yy", "45", "44"},
     {},
     -1,
     0,
     0,
     0,
     true,
     {{8, 2}},
     0,
     "prop_two.wav"},
    {"row sweep: wood, ice, wall",
     2,
     {"WIA", "456", "144"},
     {},
     -1,
     0,
     1,
     300,
     true,
     {{12, 0}, {13, 0}, {15, 0}},
     0,
     "prop_two.wav"},
    {"column sweep: lock, ice, wood",
     3,
     {"123", "I56", "W44"},
     {"L  ", "   ", "   "},
     -1,
     1,
     0,
     300,
     true,
     {{1, 1}, {12, 0}, {13, 0}},
     0,
     "prop_three.wav"},
    {"column sweep: nut wall and toy",
     3,
     {"y23", "N56", "244"},
     {},
     2,
     2,
     0,
     100,
     true,
     {{8, 1}, {21, 1}, {2, 1}},
     0,
     "prop_three.wav"},
    {"magnet: a colour and its lock",
     4,
     {"123", "416", "144"},
     {"   ", " L ", "   "},
     -1,
     0,
     0,
     300,
     true,
     {{1, 1}},
     0,
     "prop_four.wav"},
    {"magnet on wood", 4, {"W23", "456", "144"}, {}, -1, 0, 0, 0, false, {{12, 1}}, 0, nullptr},
    {"magnet on a toy", 4, {"y23", "456", "144"}, {}, -1, 0, 0, 0, false, {{8, 1}}, 0, nullptr},
};

TEST_F(Props, EachPropOnEachThing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Board board{.cells = c.cells, .covers = c.covers, .pieceTypes = {4}, .nuts = c.nuts};
        PageRun* page = startWithBar(board);
        ASSERT_NE(page, nullptr);
        pressUse(page, c.prop);
        ASSERT_TRUE(page->propInUse);
        EXPECT_NE(cover(page), nullptr);
        EXPECT_EQ(page->activeProp, c.prop);
        tapCell(page, tagOf(c.row, c.column));
        run(1);
        // The sweeps take their stock at the tap; the hammer only when its clear starts.
        EXPECT_EQ(stock(c.prop), c.used && (c.prop == 2 || c.prop == 3 || c.prop == 4) ? 2 : 3);
        ASSERT_TRUE(untilInputOpen(page, 600));
        run(120);  // the rest of the turn: drop, refill, reset
        EXPECT_TRUE(page->inputOpen);
        EXPECT_FALSE(page->propInUse);
        EXPECT_EQ(page->activeProp, 0);
        EXPECT_EQ(cover(page), nullptr);
        EXPECT_EQ(stock(c.prop), c.used ? 2 : 3);
        EXPECT_EQ(PageData::getInstance()->score, c.score);
        EXPECT_EQ(PageData::getInstance()->movesUsed, 0);
        for (const auto& [code, count] : c.pieces)
            EXPECT_EQ(countOf(page->pieceLayer, code), count) << "code " << code;
        EXPECT_EQ(countOf(page->coverLayer, 14), c.locks);
        if (c.sound) EXPECT_GE(played(c.sound), 1) << c.sound;
        if (c.nuts > 0 && c.pieces.contains(21) && c.pieces.at(21) == 1) {
            EXPECT_EQ(page->nutWallHits.begin()->second, c.nuts - 1);
        }
        if (!c.covers.empty() && c.covers[0][0] == 'B') EXPECT_EQ(countOf(page->coverLayer, 7), 1);
        const engine::Node* bar = page->hudLayer->getChildByTag(PageRun::kUseButtonTag + c.prop);
        EXPECT_EQ(bar->getLocalZOrder(), 1);
        EXPECT_EQ(bar->getPosition(), vv_gateGetPositionOfPng1InScreen(std::string("p7-0") +
                                                                       std::to_string(c.prop) + "-01.png1"));
        TearDown();
        SetUp();
    }
}

// Arming and pressing the button again gives the prop back untouched; the cover is gone.
TEST_F(Props, DisarmingTakesNothing) {
    PageRun* page = startWithBar({.cells = {"123", "456", "144"}, .pieceTypes = {4}});
    for (int k = 1; k <= 5; ++k) {
        pressUse(page, k);
        ASSERT_TRUE(page->propInUse) << k;
        EXPECT_EQ(page->hudLayer->getChildByTag(PageRun::kUseButtonTag + k)->getLocalZOrder(), 11);
        pressUse(page, k);
        EXPECT_FALSE(page->propInUse) << k;
        EXPECT_EQ(page->activeProp, 0);
        EXPECT_EQ(cover(page), nullptr);
        EXPECT_EQ(stock(k), 3);
        EXPECT_TRUE(page->inputOpen);
    }
    // A group tapped afterwards plays as usual and counts its move.
    ASSERT_TRUE(playTurn(page, tagOf(2, 1)));
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
}

// The paint: the palette offers the five other colours; a colour takes the stock and repaints the piece
// (a step-limit piece stays one); closing the palette takes nothing.
TEST_F(Props, PaintRepaintsThePieceOnceAColourIsChosen) {
    PageRun* page =
        startWithBar({.cells = {"a23", "456", "144"}, .pieceTypes = {4}, .newStep = 9, .overPlusmStep = 9});
    pressUse(page, 5);
    tapCell(page, tagOf(0, 0));
    run(40);
    const engine::Node* palette = cover(page)->getChildByTag(PageRun::kPaletteTag);
    ASSERT_NE(palette, nullptr);
    for (int c = 2; c <= 6; ++c) EXPECT_NE(palette->getChildByTag(c), nullptr) << c;
    EXPECT_EQ(palette->getChildByTag(1), nullptr);
    EXPECT_TRUE(page->inputOpen);
    EXPECT_EQ(stock(5), 3);

    // A second piece tapped: the palette offers the colours other than that one.
    tapCell(page, tagOf(0, 1));
    run(2);
    EXPECT_EQ(palette->getChildByTag(2), nullptr);
    EXPECT_NE(palette->getChildByTag(1), nullptr);
    tapCell(page, tagOf(0, 0));
    run(2);
    tapButton(palette->getChildByTag(3));
    EXPECT_FALSE(page->inputOpen) << "closed at once: no tap of the same frame reaches the board";
    run(2);
    EXPECT_EQ(stock(5), 2);
    EXPECT_EQ(played("prop_five.wav"), 1);
    ASSERT_TRUE(untilInputOpen(page, 120));
    run(40);
    const engine::Node* painted = page->pieceLayer->getChildByTag(tagOf(0, 0));
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(static_cast<int>(painted->getUserData()), 3);
    EXPECT_NE(painted->getChildByTag(1), nullptr);  // still a step-limit piece
    EXPECT_EQ(painted->getPosition(), page->TagConverPoint(tagOf(0, 0)));
    EXPECT_EQ(page->pieceLayer->getChildByTag(tagOf(0, 1))->getScale(), 1.0f);
    EXPECT_FALSE(page->propInUse);
    EXPECT_EQ(cover(page), nullptr);
    EXPECT_EQ(PageData::getInstance()->movesUsed, 0);

    pressUse(page, 5);
    tapCell(page, tagOf(1, 1));
    run(40);
    press(cover(page)->getChildByTag(PageRun::kPaletteTag)->getChildByTag(PageRun::kPaletteCloseTag));
    run(40);
    EXPECT_EQ(stock(5), 2);
    EXPECT_FALSE(page->propInUse);
    EXPECT_FALSE(page->propSecondStep);
    EXPECT_EQ(cover(page), nullptr);
    EXPECT_EQ(static_cast<int>(page->pieceLayer->getChildByTag(tagOf(1, 1))->getUserData()), 5);
    EXPECT_EQ(page->pieceLayer->getChildByTag(tagOf(1, 1))->getScale(), 1.0f);
    EXPECT_TRUE(page->inputOpen);
}

// A prop out of stock shows its buy button; the shop sells three for diamonds and hands the prop over
// armed; too few diamonds sells nothing and leaves the shop open.
TEST_F(Props, TheShopSellsThreeForDiamonds) {
    stock(2) = 0;
    PageRun* page = startWithBar({.cells = {"123", "456", "144"}, .pieceTypes = {4}});
    const engine::Node* buy = page->hudLayer->getChildByTag(PageRun::kBuyButtonTag + 2);
    EXPECT_TRUE(buy->isVisible());
    EXPECT_FALSE(page->hudLayer->getChildByTag(PageRun::kUseButtonTag + 2)->isVisible());

    PageData* data = PageData::getInstance();
    struct {
        int diamonds;
        bool sold;
    } const cases[] = {{7, false}, {50, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diamonds);
        data->diamonds = c.diamonds;
        press(buy);
        engine::Node* shop = page->hudLayer->getChildByTag(PageRun::kPropCoverTag);
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(page->hudLayer->getChildByTag(PageRun::kDiamondCounterTag), nullptr);
        page->buyPropWithDiamonds(PageRun::kBuyButtonTag + 2);
        run(2);
        if (!c.sold) {
            // Too few diamonds: the daily sign-in opens over the level, where diamonds are earned.
            engine::Node* signIn = nullptr;
            for (engine::Node* child : page->getChildren()) {
                if (dynamic_cast<PageDiamondShop*>(child)) signIn = child;
            }
            ASSERT_NE(signIn, nullptr);
            signIn->removeFromParent();
            EXPECT_EQ(data->diamonds, 7);
            EXPECT_EQ(stock(2), 0);
            EXPECT_FALSE(page->propInUse);
            EXPECT_NE(page->hudLayer->getChildByTag(PageRun::kPropCoverTag), nullptr);
            page->closePropShop();
            EXPECT_EQ(page->hudLayer->getChildByTag(PageRun::kPropCoverTag), nullptr);
            EXPECT_EQ(page->hudLayer->getChildByTag(PageRun::kDiamondCounterTag), nullptr);
            continue;
        }
        EXPECT_EQ(data->diamonds, 50 - 10);
        EXPECT_EQ(stock(2), 3);
        EXPECT_FALSE(buy->isVisible());
        EXPECT_TRUE(page->hudLayer->getChildByTag(PageRun::kUseButtonTag + 2)->isVisible());
        EXPECT_EQ(page->hudLayer->getChildByTag(PageRun::kDiamondCounterTag), nullptr);
        EXPECT_TRUE(page->propInUse);
        EXPECT_EQ(page->activeProp, 2);
        ASSERT_NE(cover(page), nullptr);
        EXPECT_EQ(cover(page)->getLocalZOrder(), 4);
    }
    tapCell(page, tagOf(2, 2));
    EXPECT_TRUE(untilInputOpen(page, 600));
    EXPECT_EQ(stock(2), 2);
}

// Building the bar ends with the cue marks: a group of five blinks from the moment play opens.
TEST_F(Props, CueMarksShowOnceThePlayOpens) {
    PageRun* page = startWithBar({.cells = {"11111", "23232", "32323"}, .pieceTypes = {4}});
    EXPECT_NE(page->pieceLayer->getChildByTag(tagOf(0, 0))->getChildByTag(2), nullptr);
}

// Real pixels: an armed prop dims the HUD around the board, while the board and the armed button stay
// bright. With PROPS_SCREENSHOTS set to a folder, the bar, the armed prop, the palette and the shop are
// written there as PNG files.
TEST_F(Props, ArmedPropDimsAllButTheBoardAndItsButton) {
    auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    engine::attachRendererToView(*engine::Director::getInstance()->getView(), *renderer);
    stock(3) = 0;
    PageRun* page = startWithBar({.cells = {"1234", "2341", "3412", "4123"}, .pieceTypes = {4}});
    run(30);
    const char* folder = std::getenv("PROPS_SCREENSHOTS");
    auto shot = [&](const char* name) {
        const engine::Image image = engine::captureFrame(*renderer);
        if (folder) image.saveToPNG(std::string(folder) + "/" + name);
        return image;
    };
    const engine::Image plain = shot("bar.png");
    pressUse(page, 1);
    run(30);
    const engine::Image armed = shot("armed.png");
    auto brightness = [](const engine::Image& image, engine::Vec2 point) {
        const engine::Color4B p = image.pixelAt(static_cast<int>(point.x), 1279 - static_cast<int>(point.y));
        return p.r + p.g + p.b;
    };
    auto centreOf = [&](int tag) {
        const engine::Node* node = page->hudLayer->getChildByTag(tag);
        return node->getParent()->convertToWorldSpace(node->getPosition());
    };
    const engine::Vec2 cell = page->boardLayer->convertToWorldSpace(page->TagConverPoint(tagOf(1, 1)));
    EXPECT_EQ(brightness(armed, cell), brightness(plain, cell));
    const engine::Vec2 hammer = centreOf(PageRun::kUseButtonTag + 1);
    EXPECT_EQ(brightness(armed, hammer), brightness(plain, hammer));
    const engine::Vec2 other = centreOf(PageRun::kUseButtonTag + 2);
    EXPECT_LT(brightness(armed, other), brightness(plain, other) * 3 / 4);
    pressUse(page, 1);

    pressUse(page, 5);
    tapCell(page, tagOf(0, 0));
    run(40);
    shot("palette.png");
    press(cover(page)->getChildByTag(PageRun::kPaletteTag)->getChildByTag(PageRun::kPaletteCloseTag));
    run(40);
    press(page->hudLayer->getChildByTag(PageRun::kBuyButtonTag + 3));
    run(30);
    shot("shop.png");
    EXPECT_NE(page->hudLayer->getChildByTag(PageRun::kPropCoverTag), nullptr);
}

}  // namespace
