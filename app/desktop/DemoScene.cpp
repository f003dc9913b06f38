// The framework demo's two screens; see DemoScene.h.
#include "DemoScene.h"

#include <cstdio>
#include <string>

#include "framework/vv.h"

namespace demo {

namespace {

constexpr int BOARD_SIZE = 7;             // cells per side
constexpr float CELL = 80;                // design units per cell
constexpr float BOARD_CENTRE_Y = 0.485f;  // of the visible height: between the HUD card and the props bar
constexpr float PUSH_SECONDS = 0.5f;
constexpr float GOAL_ICON_SCALE = 0.6f;
constexpr float GOAL_ROW_Y = -32;   // the tray's middle, from the card's centre
constexpr float GOAL_COUNT_X = 50;  // the count right of its icon

void playClick() {
    VVPlayer::getInstance()->playEffect("music/botton.wav");
}

// A button of a png1 image at its designed place that clicks, then does `action`.
VVMenu* button(const char* png1, void (*action)()) {
    VVMenu* menu = VVMenu::createWithImage(png1);
    menu->setMenuCallback([action](VVMenu*) {
        playClick();
        if (action) action();
    });
    return menu;
}

VVScene* namedScene(const char* name, VVScene* (*clone)()) {
    VVScene* scene = VVScene::create();
    scene->setSceneName(name);
    scene->setCloneCallback(clone);
    return scene;
}

// Piece colours 1-6 in a fixed pattern with some groups of two or more.
int pieceAt(int column, int row) {
    return (column * 5 + row * 3 + (column / 2) * (row / 3)) % 6 + 1;
}

void addBoard(VVScene* scene) {
    const engine::Vec2 centre = vv_vsAt(0.5f, BOARD_CENTRE_Y);
    char name[32];
    for (int column = 0; column < BOARD_SIZE; ++column) {
        for (int row = 0; row < BOARD_SIZE; ++row) {
            const engine::Vec2 at(centre.x + (static_cast<float>(column) - (BOARD_SIZE - 1) / 2.0f) * CELL,
                                  centre.y + ((BOARD_SIZE - 1) / 2.0f - static_cast<float>(row)) * CELL);
            VVSprite* backing = VVSprite::create("p9-02.png1");
            backing->setPosition(at);
            scene->addChild(backing, 0);
            VVSprite* tile = VVSprite::create("p9-01.png1");
            tile->setPosition(at);
            scene->addChild(tile, 1);
            std::snprintf(name, sizeof name, "p10-%02d.png1", pieceAt(column, row));
            VVSprite* piece = VVSprite::create(name);
            piece->setPosition(at);
            scene->addChild(piece, 2);
        }
    }
}

void addHud(VVScene* scene) {
    VVSprite* card = VVSprite::create("p6-04.png1");
    scene->addChild(card, 3);
    for (const char* star : {"p6-05.png1", "p6-06.png1"}) scene->addChild(VVSprite::create(star), 4);
    VVLabel* score = VVLabel::createWithINI("fnt32", "12340");
    score->setPosition(card->getPosition());
    score->modifyByINI(vv_utf8ToGbk("PageRun分数位置fnt"));
    scene->addChild(score, 4);

    // Two goals in the card's tray: a small piece and the count still to clear.
    const struct {
        const char* png1;
        const char* count;
        float x;  // from the card's centre
    } goals[] = {{"p10-03.png1", "12", -60}, {"p10-05.png1", "9", 90}};
    for (const auto& goal : goals) {
        VVSprite* icon = VVSprite::create(goal.png1);
        icon->setScale(GOAL_ICON_SCALE);
        icon->setPosition(card->getPosition() + engine::Vec2(goal.x, GOAL_ROW_Y));
        scene->addChild(icon, 4);
        VVLabel* count = VVLabel::createWithINI("fnt32", goal.count);
        count->setPosition(icon->getPosition() + engine::Vec2(GOAL_COUNT_X, 0));
        scene->addChild(count, 4);
    }

    VVSprite* badge = VVSprite::create("p6-03.png1");
    scene->addChild(badge, 3);
    VVLabel* moves = VVLabel::createWithINI("fnt64", "25", engine::TextHAlignment::Center);
    moves->setPosition(badge->getPosition());
    moves->modifyByINI(vv_utf8ToGbk("PageRunMOVE位置fnt"));
    scene->addChild(moves, 4);

    for (const char* prop : {"p7-01.png1", "p7-02.png1", "p7-03.png1", "p7-04.png1", "p7-05.png1"}) {
        scene->addChild(button(prop, nullptr), 3);
    }
    scene->addChild(
        button("p6-02.png1", [] { vv_scenePushSlideInLeft(createDemoPauseScene(), PUSH_SECONDS); }), 3);
}

}  // namespace

VVScene* createDemoLevelScene() {
    vv_checkVersion(VV_VERSION_MAJOR, VV_VERSION_MINOR);
    VVScene* scene = namedScene("DemoLevel", createDemoLevelScene);
    scene->addChild(VVSprite::create("p1-01.png1"), -1);
    addBoard(scene);
    addHud(scene);
    return scene;
}

VVScene* createDemoPauseScene() {
    vv_checkVersion(VV_VERSION_MAJOR, VV_VERSION_MINOR);
    VVScene* scene = namedScene("DemoPause", createDemoPauseScene);
    scene->addChild(VVSprite::create("p1-01.png1"), -1);
    VVSprite* panel = VVSprite::create("p12-02.png1");
    scene->addChild(panel);
    // The panel's buttons stand where the designer drew them around the panel.
    const struct {
        const char* png1;
        void (*action)();
    } buttons[] = {
        {"p12-01.png1", vv_scenePop},  // close
        {"p12-03.png1", vv_scenePop},  // CONTINUE
        {"p12-04.png1", nullptr},      // RESTART
        {"p12-05.png1", nullptr},      // QUIT
        {"p12-06.png1", nullptr},      // sound
        {"p12-07.png1", nullptr},      // share
        {"p12-08.png1", nullptr},      // more games
    };
    for (const auto& b : buttons) {
        VVMenu* menu = button(b.png1, b.action);
        vv_gatePositionRelateTo("p12-02.png1", panel, b.png1, menu);
        scene->addChild(menu, 1);
    }
    return scene;
}

bool DemoApplication::applicationDidFinishLaunching() {
    vv_gateInstallLoaders();
    vv_gateScanResources();
    vv_gateSetDesignSize1280x720_960();
    VVPlayer::getInstance()->setSoundEnableFunc([] { return true; });
    VVPlayer::getInstance()->setMusicEnableFunc([] { return true; });
    std::puts("tilepop: the game is not built yet; showing the framework demo (tap the pause button).");
    vv_sceneReplace(createDemoLevelScene(), false);  // the first scene: nothing to replace yet
    return true;
}

}  // namespace demo
