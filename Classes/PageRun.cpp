// The level screen's scene and its start sequence (PageRun.h): level data, goals, HUD, the board frame
// and its layers, the first fill, the goal presentation, hole cells, the opening animation, the
// per-frame update and the touch listener. Input stays closed until the opening sequence opens it.
#include "Classes/PageRun.h"

#include <cstdio>

#include "Classes/PageBuy.h"
#include "Classes/vvos/AdScheduler.h"
#include "Classes/PagePaused.h"
#include "Classes/PageScene.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "framework/vv.h"

VVScene* PageRun::createScene() {
    return createSceneFor("", &PageRun::createScene);
}

VVScene* PageRun::createSceneWithFile(const std::string& levelFile) {
    return createSceneFor(levelFile, [levelFile] { return createSceneWithFile(levelFile); });
}

VVScene* PageRun::createSceneFor(const std::string& levelFile, VVScene::CloneCallback clone) {
    return createPageScene<PageRun>("PageRun", std::move(clone),
                                    [&levelFile](PageRun& page) { page.levelFile = levelFile; });
}

VVScene* PageRun::getVVScene() const {
    return dynamic_cast<VVScene*>(getParent());
}

void PageRun::onEnter() {
    engine::Layer::onEnter();
    vv_adShowAd();
}

bool PageRun::init() {
    if (!engine::Layer::init()) return false;
    // The sheets of the background, the HUD and the board decode side by side while the level loads.
    vv_gatePrefetchForPng1({"p1-01.png", "p6-01.png", "p10-01.png"});
    VVPlayer::getInstance()->stopBackgroundMusic();

    levelData.initMapArray();
    if (levelFile.empty()) {
        levelData.setMapArrayData();
    } else {
        levelData.setMapArrayData(levelFile.c_str());
    }
    if (!levelData.tileMap) {
        levelRefused = true;
        showRefusal();
        return true;
    }

    remainingGoals.goals = levelData.goals;
    for (int i = 0; i < kMaxGoalSlots; ++i) shownGoalQuantities[i] = remainingGoals.getGoalQuantity(i);

    hudLayer = engine::Layer::create();
    addChild(hudLayer);
    // Under the prop bar's cover (z 4) and shop (z 6), which must take every touch while they show.
    hudLayer->addChild(PageBuy::createOnLevelScreen(), kTopBarZ);
    hudLayer->addChild(VVSprite::create("p1-01.png1"), 0, 0);
    visitionMoveAndScore();
    VVMenu* pause = VVMenu::createWithImage("p6-02.png1", "", "");
    pause->setMenuCallback([](VVMenu*) { vv_scenePush(PagePaused::createScene()); });
    hudLayer->addChild(pause, 1, 1);

    const engine::Size mapSize = levelData.getMapSize();
    const engine::Size boardSize = mapSize * static_cast<float>(kCellSize);
    boardFrame = engine::Layer::create();
    boardFrame->setContentSize(boardSize);
    boardFrame->setIgnoreAnchorPointForPosition(false);
    boardFrame->setAnchorPoint({0.5f, 0.5f});
    boardFrame->setPosition(vv_vsOrigin() + engine::Vec2(vv_vsWidth() / 2, vv_vsHeight() / 2));
    hudLayer->addChild(boardFrame, 5, 2);
    if (boardSize.width >= vv_vsWidth()) {
        boardFrame->runAction(engine::ScaleBy::create(0.01f, (vv_vsWidth() - 40) / boardSize.width, 1.0f));
    }

    boardLayer = engine::Layer::create();
    boardLayer->setContentSize(boardSize);
    boardFrame->addChild(boardLayer, 0, 1);
    boardLayer->setIgnoreAnchorPointForPosition(false);
    boardLayer->setAnchorPoint({0, 1});
    boardLayer->setPosition(0, boardSize.height);

    initAllLayer(cellLayer, 0);
    initAllLayer(pieceLayer, 1);
    initAllLayer(coverLayer, 2);
    setPlaySquare();
    CreateGoal();
    for (int row = 0; row < MapArray::kMaxSide; ++row) {
        for (int column = 0; column < MapArray::kMaxSide; ++column) {
            const int tag = ColandRowChangeTag(row, column);
            if (levelData.hole[row][column]) holeCells[tag] = TagConverPoint(tag);
        }
    }
    setStartAnimation();
    scheduleUpdate();
    OpenTouch();
    return true;
}

const char* PageRun::pictureName(const char* pattern, int value) {
    std::snprintf(nameBuffer, sizeof nameBuffer, pattern, value);
    return nameBuffer;
}
