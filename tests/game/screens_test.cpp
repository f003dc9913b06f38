// The screens' own details: the main menu's buttons, title and privacy button; the tips screen's picture
// and its 0.8 s; the pause screen's sound switch, which the audio player follows; labels on the three
// states of a button (QQ::Menu); the level ribbon; the snapshot behind the pause and defeat screens, in
// real pixels; the share and more-apps buttons, which reach the platform's services.
#include <gmock/gmock.h>

#include <filesystem>

#include "../engine/scoped_environment.h"
#include "../engine/temp_directory.h"
#include "Classes/GameSettings.h"
#include "Classes/PageMain.h"
#include "Classes/PagePaused.h"
#include "Classes/PageScene.h"
#include "Classes/PageTips.h"
#include "Classes/QQMenu.h"
#include "Classes/ScreenButtons.h"
#include "Classes/ScreenHelpers.h"
#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/Snapshot.h"
#include "Classes/vvos/VVMenuAndroidPrivacyPolicy.h"
#include "board_file.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/View.h"
#include "engine/render/FrameCapture.h"
#include "page_run_fixture.h"
#include "tools/play/ScreenPress.h"

namespace {

using page_run_test::audio;
using page_run_test::boxes;
using page_run_test::played;

class Screens : public page_run_test::LevelScreen {
protected:
    void SetUp() override {
        LevelScreen::SetUp();
        vv_setNewestSceneForMenu(nullptr);
        VVPlayer::getInstance()->setSoundEnableFunc([] { return PageData::getInstance()->soundOn != 0; });
        audio().calls.clear();
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);  // a test's renderer is gone by now
        VVPlayer::getInstance()->setSoundEnableFunc(nullptr);
        engine::Director::getInstance()->popToRootScene();
        if (headless_) headless_->runFrames(1);
        LevelScreen::TearDown();
    }
    void show(VVScene* scene, unsigned frames = 1) {
        scene_ = scene;
        stage(frames);
    }
    std::string running() const { return dynamic_cast<VVScene*>(vv_sceneGetRunning())->getSceneName(); }
    // An offscreen renderer of 720 x 1280 the director draws through from now on (null when none).
    static std::unique_ptr<engine::SdlRenderer> drawOffscreen() {
        auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
        if (!renderer) return nullptr;
        engine::Director* director = engine::Director::getInstance();
        engine::attachRendererToView(*director->getView(), *renderer);
        director->setRenderer(renderer.get());
        return renderer;
    }
};

TEST_F(Screens, MainMenuHasItsPulsingButtonsTitleAndPrivacyButton) {
    show(PageMain::createScene(), 2);
    engine::Node* layer = pageOf<PageMain>(vv_sceneGetRunning())->getChildren().front();
    for (int tag : {PageMain::kPlayTag, PageMain::kShareTag, PageMain::kMoreAppsTag}) {
        SCOPED_TRACE(tag);
        auto* button = dynamic_cast<VVMenu*>(layer->getChildByTag(tag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName(), "p1-0" + std::to_string(tag + 3) + ".png1");
        EXPECT_EQ(button->getPosition(), vv_gateGetPositionOfPng1InScreen(button->getName()));
        EXPECT_EQ(button->getNumberOfRunningActions(), 1u) << "it pulses";
    }
    VVMenuAndroidPrivacyPolicy* privacy = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* found = dynamic_cast<VVMenuAndroidPrivacyPolicy*>(child)) privacy = found;
    }
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->getLocalZOrder(), VVMenuAndroidPrivacyPolicy::kZOrder);
    EXPECT_EQ(privacy->getPosition(), vv_vsAt(0.5f, 0.018f));
    ASSERT_EQ(privacy->getChildrenCount(), 1u);
    EXPECT_EQ(privacy->getChildren().front()->getContentSize(), engine::Size(240, 44))
        << "its picture loaded";
    // The title bounces: up to 1.1 x 1.25 within 0.15 s.
    run(8);
    const engine::Node* title = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        if (child->getLocalZOrder() == 1 && !dynamic_cast<VVMenu*>(child)) title = child;
    }
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->getScaleX(), 1.1f, 0.01f);
    EXPECT_NEAR(title->getScaleY(), 1.25f, 0.01f);
}

// The main menu's share and more-apps buttons reach the platform's services: the screen as shown is
// saved as a JPEG in the pictures folder and the box says so with the share text of the shipped
// settings; the more-apps link is only opened after a confirmation, which a headless run cannot give.
TEST_F(Screens, ShareSavesTheScreenAndMoreAppsAsksFirst) {
    TempDirectory pictures;
    const ScopedEnvironment picturesDir("XDG_PICTURES_DIR", pictures.path().string());
    vv_setGameCallback(vv_callback);  // as the game's start does
    const auto renderer = drawOffscreen();
    ASSERT_NE(renderer, nullptr);
    engine::Director* director = engine::Director::getInstance();
    show(PageMain::createScene(), 2);
    boxes().clear();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(play::pressButton(*headless_, "p1-04.png1"));
    ASSERT_TRUE(play::pressButton(*headless_, "p1-05.png1"));
    const std::string log = testing::internal::GetCapturedStderr();
    director->setRenderer(nullptr);
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.path()))
        saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".jpg");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_THAT(boxes()[0], testing::StartsWith("Check out tilepop on Google Play! "
                                                "https://play.google.com/store/apps/details?id="));
    EXPECT_THAT(boxes()[0], testing::EndsWith("The screenshot is saved as " + saved[0].string()));
    EXPECT_THAT(log, testing::HasSubstr("(headless run): nothing opened"));
    EXPECT_EQ(played("botton.wav"), 2);
    EXPECT_EQ(running(), "PageMain");
}

TEST_F(Screens, TipsShowARandomPictureFor08Seconds) {
    struct Case {
        int afterTips;
        const char* next;
    } cases[] = {{1, "PageMap"}, {2, "PageRun"}, {0, "PageTips"}, {7, "PageTips"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterTips);
        SetUp();
        PageData* data = PageData::getInstance();
        data->afterTips = c.afterTips;
        data->currentLevel = 1;
        data->signInReady = 0;
        show(PageTips::createScene());
        EXPECT_EQ(data->signInReady, 1);
        const auto& children = pageOf<PageTips>(vv_sceneGetRunning())->getChildren();
        EXPECT_TRUE(
            std::ranges::any_of(children, [](const engine::Node* n) { return n->getLocalZOrder() == 2; }));
        run(47);
        EXPECT_EQ(running(), "PageTips") << "still up just before 0.8 s";
        run(3);
        EXPECT_EQ(running(), c.next);
        TearDown();
    }
}

// The sound switch: one look at a time, the record follows and is saved, effects and music go silent
// together; two flips bring everything back.
TEST_F(Screens, PauseSoundSwitchSilencesAndComesBack) {
    const board_file::Board board{.cells = {"121", "212", "331"}, .properties = {{"Move", 9}}};
    TempDirectory dir;
    PageRun* page = open(board_file::write(dir.path().string(), "level", board));
    stage(1);
    ASSERT_TRUE(untilInputOpen(page));
    ASSERT_TRUE(play::pressButton(*headless_, "p6-02.png1"));
    ASSERT_TRUE(headless_->runUntil([this] { return running() == "PagePaused"; }, 5));
    engine::Node* panel = pageOf<PagePaused>(vv_sceneGetRunning())->getChildren().back();
    auto shown = [panel](int tag) { return panel->getChildByTag(tag)->isVisible(); };
    EXPECT_TRUE(shown(PagePaused::kSoundOnTag));
    EXPECT_FALSE(shown(PagePaused::kSoundOffTag));

    ASSERT_TRUE(play::pressButton(*headless_, "p12-06.png1"));
    run(1);
    EXPECT_EQ(PageData::getInstance()->soundOn, 0);
    EXPECT_FALSE(shown(PagePaused::kSoundOnTag));
    EXPECT_TRUE(shown(PagePaused::kSoundOffTag));
    EXPECT_FALSE(VVPlayer::getInstance()->isSoundEnable());
    EXPECT_FALSE(VVPlayer::getInstance()->isMusicEnable());
    audio().calls.clear();
    VVPlayer::getInstance()->playBackgroundMusic("music/background.mp3");
    ASSERT_TRUE(play::pressButton(*headless_, "p12-06-01.png1"));  // its click is silent still
    EXPECT_TRUE(audio().playedEffects().empty());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    EXPECT_EQ(PageData::getInstance()->soundOn, 1);
    EXPECT_TRUE(shown(PagePaused::kSoundOnTag));
    EXPECT_FALSE(shown(PagePaused::kSoundOffTag));
    ASSERT_TRUE(play::pressButton(*headless_, "p12-07.png1"));  // share: the click sounds again
    EXPECT_EQ(played("botton.wav"), 1);
    EXPECT_FALSE(PageData::getInstance()->savePending) << "each flip was saved";
}

// A label on a button shows in all three of its states, moved by the style entry's shift.
TEST_F(Screens, LabelsOnAButtonShowInEveryState) {
    VVMenu* button = VVMenu::createWithImage("p15-04.png1");
    engine::RefPtr<VVMenu> held(button);
    VVLabel* label = VVLabel::createWithINI("fnt32", "8");
    label->setColor({255, 0, 125});
    QQ::Menu::getInstance()->target = button;
    QQ::Menu::getInstance()->addLabel(label,
                                      "PageDefeat\xB9\xBA\xC2\xF2\xBC\xDB\xB8\xF1"
                                      "fnt");  // shift (96, 0)
    const engine::Size size = button->getContentSize();
    const engine::Vec2 spot(size.width / 2 + 96, size.height / 2);
    for (engine::Node* image :
         {button->getNormalNode(), button->getSelectedNode(), button->getDisabledNode()}) {
        ASSERT_EQ(image->getChildrenCount(), 1u);
        auto* shown = dynamic_cast<VVLabel*>(image->getChildren().front());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getString(), "8");
        EXPECT_EQ(shown->getPosition(), spot);
        EXPECT_EQ(shown->getColor(), engine::Color3B(255, 0, 125));
        EXPECT_EQ(shown->getBMFontFile(), label->getBMFontFile());
    }
    EXPECT_EQ(button->getNormalNode()->getChildren().front(), label)
        << "the label itself on the normal image";
    QQ::Menu::getInstance()->target = nullptr;
    VVLabel* stray = VVLabel::createWithINI("fnt32", "1");
    QQ::Menu::getInstance()->addLabel(stray, engine::Vec2());
    EXPECT_EQ(stray->getParent(), nullptr) << "no target, nothing happens";
}

TEST_F(Screens, LevelRibbonNumbersShrinkWithTheirDigits) {
    for (const auto& [level, scale] :
         {std::pair{5, 1.0f}, {11, 0.8f}, {99, 0.8f}, {100, 0.7f}, {150, 0.7f}}) {
        SCOPED_TRACE(level);
        engine::RefPtr<VVSprite> plate(createLevelPlate(level,
                                                        "PageRun\xCA\xA7\xB0\xDC\xB9\xD8\xBF\xA8"
                                                        "fnt"));
        ASSERT_EQ(plate->getChildrenCount(), 1u);
        auto* number = dynamic_cast<VVLabel*>(plate->getChildren().front());
        EXPECT_EQ(number->getString(), std::to_string(level));
        EXPECT_FLOAT_EQ(number->getScaleX(), scale);
        // At the ribbon's centre, moved by the correction (62, 0).
        EXPECT_EQ(number->getPosition(),
                  engine::Vec2(plate->getContentSize().width / 2 + 62, plate->getContentSize().height / 2));
    }
}

// Real pixels: the snapshot is what the screen shows, whole or halved; behind the pause panel it fills
// the visible width.
TEST_F(Screens, SnapshotIsTheScreenAsShown) {
    const auto renderer = drawOffscreen();
    ASSERT_NE(renderer, nullptr);
    engine::Director* director = engine::Director::getInstance();
    show(PageMain::createScene(), 2);
    const engine::Image frame = engine::captureFrame(*renderer);
    const engine::Image whole = vv_snapShootImage(false);
    const engine::Image half = vv_snapShootImage(true);
    ASSERT_EQ(whole.getWidth(), 720);
    ASSERT_EQ(whole.getHeight(), 1280);
    EXPECT_EQ(whole.getPixels(), frame.getPixels());
    ASSERT_EQ(half.getWidth(), 360);
    ASSERT_EQ(half.getHeight(), 640);
    for (const auto& [x, y] : {std::pair{10, 10}, {180, 320}, {359, 639}}) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) sum += whole.pixelAt(2 * x + dx, 2 * y + dy).g;
        EXPECT_EQ(half.pixelAt(x, y).g, (sum + 2) / 4);
    }
    VVSprite* sprite = vv_snapShootSprite(false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getScaleX() * sprite->getContentSize().width, vv_vsWidth());
    director->setRenderer(nullptr);
    EXPECT_TRUE(vv_snapShootImage(false).empty()) << "without a renderer there is nothing to read";
    EXPECT_EQ(vv_snapShootTexture(false), nullptr);
}

}  // namespace
