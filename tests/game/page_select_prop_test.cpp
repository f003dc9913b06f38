// The booster selection popup over the level map, on the real resources through real taps: locked
// boosters before their level, the introduction that chooses booster 0 at level 6, choosing and
// unchoosing, buying with gold (and refusing with too little), the start button with and without a
// life, and the chosen boosters landing on the level's board.
#include <gmock/gmock.h>

#include <cstdlib>

#include "Classes/CellCode.h"
#include "Classes/PageMap.h"
#include "Classes/PageSelectProp.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/View.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SpriteFrameCache.h"
#include "page_run_fixture.h"

namespace {

using engine::Node;

class Selection : public page_run_test::LevelScreen {
protected:
    // The map of the record with the popup of level opened over it, on stage.
    PageSelectProp* openPopup(int level) {
        PageData* data = PageData::getInstance();
        data->levelOpen.fill(1);
        data->currentLevel = level;
        scene_ = PageMap::createScene();
        vv_setNewestSceneForMenu(scene_.get());
        stage(1);
        auto* map = page_run_test::runningPage<PageMap>();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        data->afterTips = 2;  // as the map sets it when it opens the selection
        PageSelectProp* popup = PageSelectProp::create();
        map->addChild(popup, 3);
        run(90);  // the entrance
        return popup;
    }
    void TearDown() override {
        vv_setNewestSceneForMenu(nullptr);
        LevelScreen::TearDown();
    }
    // The start leads through the tips screen (0.8 s) into the level.
    bool untilLevel() {
        return headless_->runUntil([] { return page_run_test::runningPage<PageRun>() != nullptr; }, 120);
    }
    void press(const Node* node) {
        auto* menu = dynamic_cast<const VVMenu*>(node);
        ASSERT_NE(menu, nullptr);
        const Node* item = menu->getItem();
        headless_->tap(
            item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2}));
        run(2);
    }
    // The shown node with tag k in the panel layer (the booster's button, chosen-state button or lock).
    static Node* booster(PageSelectProp* popup, int k) {
        Node* shown = nullptr;
        for (Node* child : popup->panelLayer->getChildren()) {
            if (child->getTag() == k && child->isVisible()) shown = child;
        }
        return shown;
    }
    static bool showsFrame(const Node* node, const std::string& name) {
        const Node* image = node;
        if (auto* menu = dynamic_cast<const VVMenu*>(node)) image = menu->getNormalNode();
        auto* sprite = dynamic_cast<const engine::Sprite*>(image);
        return sprite &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
    }
    static std::uint8_t& pending(int level) {
        return PageData::getInstance()->guidePending[static_cast<std::size_t>(level - 1)];
    }
};

TEST_F(Selection, BoostersAreLockedBeforeTheirLevelAndIntroducedAtIt) {
    PageSelectProp* popup = openPopup(5);
    ASSERT_NE(popup, nullptr);
    for (int k = 0; k < 3; ++k) {
        Node* node = booster(popup, k);
        ASSERT_NE(node, nullptr) << k;
        EXPECT_EQ(dynamic_cast<VVMenu*>(node), nullptr) << "a locked booster is a plain picture";
        EXPECT_TRUE(showsFrame(node, "p2-0" + std::to_string(k + 5) + "-03.png1")) << k;
    }
    popup->removeFromParent();

    popup = openPopup(6);
    EXPECT_NE(popup->panelLayer->getChildByTag(PageSelectProp::kIntroLockTag), nullptr);
    EXPECT_EQ(PageData::getInstance()->bombChosen[0], 0);
    run(60 * 5);
    EXPECT_EQ(popup->panelLayer->getChildByTag(PageSelectProp::kIntroLockTag), nullptr);
    EXPECT_EQ(PageData::getInstance()->bombChosen[0], 1);
    EXPECT_EQ(pending(6), 0);
    EXPECT_TRUE(showsFrame(booster(popup, 0), "p2-05-02.png1"));
    popup->removeFromParent();

    // Reopened later: a normal button with its count, nothing chosen.
    popup = openPopup(6);
    EXPECT_TRUE(showsFrame(booster(popup, 0), "p2-05-01.png1"));
    EXPECT_EQ(PageData::getInstance()->bombChosen[0], 0);
}

TEST_F(Selection, ChoosingAndUnchoosingABooster) {
    for (int level : {6, 10, 17}) pending(level) = 0;
    PageSelectProp* popup = openPopup(20);
    press(booster(popup, 1));
    EXPECT_EQ(PageData::getInstance()->bombChosen[1], 1);
    EXPECT_TRUE(showsFrame(booster(popup, 1), "p2-06-02.png1"));
    press(booster(popup, 1));
    EXPECT_EQ(PageData::getInstance()->bombChosen[1], 0);
    EXPECT_TRUE(showsFrame(booster(popup, 1), "p2-06-01.png1"));
}

// With none owned a tap opens the buy popup; too little gold buys nothing; enough buys three and
// chooses the booster, and starting takes one of them.
TEST_F(Selection, BuyingWithGold) {
    for (int level : {6, 10, 17}) pending(level) = 0;
    PageData* data = PageData::getInstance();
    data->bombCount[2] = 0;
    data->gold = 9;
    PageSelectProp* popup = openPopup(20);
    ASSERT_TRUE(showsFrame(booster(popup, 2), "p2-07.png1"));
    press(booster(popup, 2));
    ASSERT_NE(popup->panelLayer->getChildByTag(PageSelectProp::kBuyPopupTag), nullptr);
    popup->buyWithGold(2);
    EXPECT_EQ(data->gold, 9);
    EXPECT_EQ(data->bombCount[2], 0);
    EXPECT_EQ(data->bombChosen[2], 0);
    EXPECT_NE(popup->panelLayer->getChildByTag(PageSelectProp::kBuyPopupTag), nullptr);

    data->gold = 25;
    popup->buyWithGold(2);
    EXPECT_EQ(data->gold, 15);
    EXPECT_EQ(data->bombCount[2], 3);
    EXPECT_EQ(data->bombChosen[2], 1);
    EXPECT_EQ(popup->panelLayer->getChildByTag(PageSelectProp::kBuyPopupTag), nullptr);
    EXPECT_TRUE(showsFrame(booster(popup, 2), "p2-07-02.png1"));

    data->lives = 0;
    popup->start();
    run(2);
    EXPECT_EQ(vv_sceneGetSceneStackString(), "PageMap") << "no life: no level";
    EXPECT_EQ(data->backScene, "PageMap");
    EXPECT_EQ(data->bombCount[2], 3);

    data->lives = 1;
    popup->start();
    run(2);
    EXPECT_EQ(data->bombCount[2], 2);
    EXPECT_EQ(data->lives, 1) << "starting takes no life";
    EXPECT_TRUE(untilLevel()) << "through the tips screen into the level";
}

// The chosen boosters land on the board of the level that starts.
TEST_F(Selection, ChosenBoostersLandOnTheBoard) {
    for (int level : {6, 10, 17}) pending(level) = 0;
    PageData::getInstance()->guidePending.fill(0);
    PageSelectProp* popup = openPopup(20);
    press(booster(popup, 1));
    press(booster(popup, 2));
    popup->start();
    ASSERT_TRUE(untilLevel());
    PageRun* page = page_run_test::runningPage<PageRun>();
    ASSERT_TRUE(untilInputOpen(page, 60 * 12));
    int sudoku = 0, colour = 0;
    for (const Node* child : page->pieceLayer->getChildren()) {
        if (child->getTag() > 200) continue;
        const int code = static_cast<int>(child->getUserData());
        sudoku += code == cellcode::kSudokuBomb;
        colour += cellcode::isColourBomb(code);
    }
    EXPECT_EQ(sudoku, 1);
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(PageData::getInstance()->bombChosen, (std::array<std::uint8_t, 3>{0, 0, 0}));
}

// Real pixels of the popup, written to SELECTION_SCREENSHOT when set.
TEST_F(Selection, PopupPicture) {
    auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    engine::attachRendererToView(*engine::Director::getInstance()->getView(), *renderer);
    for (int level : {6, 10, 17}) pending(level) = 0;
    PageData::getInstance()->bestScore[11] = 1000000;
    PageSelectProp* popup = openPopup(12);
    press(booster(popup, 0));
    run(30);
    const engine::Image image = engine::captureFrame(*renderer);
    if (const char* out = std::getenv("SELECTION_SCREENSHOT")) image.saveToPNG(out);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(popup->panelLayer->getChildByTag(PageSelectProp::kStarsTag)->getChildren().size(), 3u);
}

}  // namespace
