// The game as an application (AppDelegate): its launch opens the main menu with its music, bound to the
// record's sound switch; going to the background and back stops and starts the frame loop and changes
// no game state; the desktop keys press the running screen's buttons; closing the window writes the
// record; every screen logs its name when it is made; vv_callback hands the shipped online settings over;
// a promotion from the heartbeat (to a server on 127.0.0.1 named by a test config) asks its question with
// its two buttons on the return to the foreground.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../engine/test_http_server.h"
#include "Classes/AppDelegate.h"
#include "Classes/DesktopKeys.h"
#include "Classes/PageDefeat.h"
#include "Classes/PageGoldShop.h"
#include "Classes/PageHelp.h"
#include "Classes/PageMain.h"
#include "Classes/PageMap.h"
#include "Classes/PageScene.h"
#include "Classes/PageSelectProp.h"
#include "Classes/vvos/AdInfo.h"
#include "Classes/vvos/AdScheduler.h"
#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/Heartbeat.h"
#include "Classes/vvos/OnlineSettings.h"
#include "Classes/vvos/Sharing.h"
#include "Classes/vvos/desktop/DesktopLinks.h"
#include "board_file.h"
#include "engine/network/HttpClient.h"
#include "page_run_fixture.h"
#include "recording_opener.h"
#include "tools/play/ScreenPress.h"

namespace {

using page_run_test::audio;
using page_run_test::boxes;

int musicStarts() {
    return static_cast<int>(std::ranges::count_if(audio().calls, [](const engine::AudioCall& call) {
        return call.operation == "playBackgroundMusic";
    }));
}

class Game : public page_run_test::LevelScreen {
protected:
    void SetUp() override {
        LevelScreen::SetUp();
        audio().calls.clear();
        audio().stopBackgroundMusic(true);
        vv_setNewestSceneForMenu(nullptr);
    }
    void TearDown() override {
        engine::Director::getInstance()->startAnimation();
        engine::Director::getInstance()->resume();
        engine::Director::getInstance()->popToRootScene();
        if (headless_) headless_->runFrames(1);
        LevelScreen::TearDown();
    }
    // Launches the game (or with first as its first scene) and runs frames.
    void launch(unsigned frames, AppDelegate::SceneFactory first = {}) {
        game_ = std::make_unique<AppDelegate>(std::move(first));
        headless_ = std::make_unique<engine::HeadlessApplication>();
        ASSERT_TRUE(headless_->run(*game_, frames));
    }
    std::string running() const {
        auto* scene = dynamic_cast<VVScene*>(vv_sceneGetRunning());
        return scene ? scene->getSceneName() : "";
    }
    void untilRunning(const std::string& name, unsigned frames = 120) {
        EXPECT_TRUE(headless_->runUntil([&] { return running() == name; }, frames))
            << "wanted " << name << ", have " << vv_sceneGetSceneStackString();
    }
    std::unique_ptr<AppDelegate> game_;
    TempDirectory dir_;
};

TEST_F(Game, LaunchOpensTheMainMenuWithItsMusic) {
    testing::internal::CaptureStderr();
    launch(2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(running(), "PageMain");
    EXPECT_THAT(log, testing::HasSubstr("★创建场景★ PageMain"));
    EXPECT_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(VVPlayer::getInstance()->isSoundEnable());
    EXPECT_TRUE(VVPlayer::getInstance()->isMusicEnable());
    ASSERT_EQ(musicStarts(), 1);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // Back at the main menu while the music plays: it goes on, not again from the start.
    vv_sceneReplace(PageMain::createScene(), true);
    run(2);
    EXPECT_EQ(musicStarts(), 1);
}

TEST_F(Game, WithTheSoundSwitchOffNoMusicStarts) {
    PageData::getInstance()->soundOn = 0;
    launch(2);
    EXPECT_FALSE(VVPlayer::getInstance()->isSoundEnable());
    EXPECT_FALSE(VVPlayer::getInstance()->isMusicEnable());
    EXPECT_EQ(musicStarts(), 0);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(Game, BackgroundStopsTheFrameLoopAndForegroundStartsItAgain) {
    launch(2);
    const PageData::StoredBlock before = PageData::getInstance()->toStoredBlock();
    engine::Director* director = engine::Director::getInstance();
    headless_->enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "the music pauses";
    const unsigned frames = director->getTotalFrames();
    run(30);
    EXPECT_EQ(director->getTotalFrames(), frames) << "no frame runs in the background";
    headless_->enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    run(30);
    EXPECT_EQ(director->getTotalFrames(), frames + 30);
    EXPECT_EQ(PageData::getInstance()->toStoredBlock(), before);
    EXPECT_EQ(running(), "PageMain");
}

// Escape and Enter on each screen: what they press, shown by where the game goes.
TEST_F(Game, KeysPressTheScreensButtons) {
    const board_file::Board lost{
        .cells = {"121", "212", "331"}, .properties = {{"Move", 1}, {"RedSquareTag", 9}}, .pieceTypes = {4}};
    const std::string levelFile = board_file::write(dir_.path().string(), "lost", lost);
    struct Case {
        const char* screen;
        engine::Key key;
        const char* next;  // the scene stack the key leads to
        int lives, diamonds;
    } cases[] = {
        {"main", engine::Key::Enter, "PageTips", 5, 50},
        {"main", engine::Key::Escape, "PageMain", 5, 50},
        {"level", engine::Key::Escape, "PageRun,PagePaused", 5, 50},
        {"pause", engine::Key::Escape, "PageRun", 5, 50},
        {"pause", engine::Key::Enter, "PageRun", 5, 50},
        {"offer", engine::Key::Enter, "PageRun", 5, 42},
        {"offer", engine::Key::Escape, "PageTips", 5, 50},
        {"failure", engine::Key::Enter, "PageTips", 4, 50},
        {"failure", engine::Key::Escape, "PageTips", 4, 50},
        {"help", engine::Key::Escape, "PageMap", 5, 50},
        {"help", engine::Key::Enter, "PageMap", 5, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.key == engine::Key::Enter ? " Enter" : " Escape"));
        SetUp();
        const std::string screen = c.screen;
        if (screen == "main" || screen == "help") {
            launch(2, screen == "help" ? AppDelegate::SceneFactory(&PageHelp::createScene) : nullptr);
        } else {
            launch(1, [&levelFile] { return PageRun::createSceneWithFile(levelFile); });
            auto* page = pageOf<PageRun>(vv_sceneGetRunning());
            ASSERT_TRUE(untilInputOpen(page));
            if (screen == "pause") {
                headless_->pressKey(engine::Key::Escape);
                untilRunning("PagePaused");
            } else if (screen != "level") {
                tapCell(page, PageRun::ColandRowChangeTag(2, 0));
                untilRunning("PageDefeat", 300);
                if (screen == "failure") ASSERT_TRUE(play::pressButton(*headless_, "p15-03.png1"));
            }
        }
        headless_->pressKey(c.key);
        run(2);
        EXPECT_EQ(vv_sceneGetSceneStackString(), c.next);
        EXPECT_EQ(PageData::getInstance()->lives, c.lives);
        EXPECT_EQ(PageData::getInstance()->diamonds, c.diamonds);
        TearDown();
    }
}

TEST_F(Game, ClosingTheWindowWritesTheRecord) {
    launch(2);
    PageData::getInstance()->diamonds = 33;  // changed, not saved
    game_->applicationWillTerminate();
    std::array<std::uint8_t, PageData::kStoredBlockSize + 1> bytes{};
    ASSERT_EQ(vv_dataLoad("data", bytes.data(), PageData::kStoredBlockSize), PageData::kStoredBlockSize);
    EXPECT_EQ(bytes[16], 33);  // diamonds, little-endian at offset 16
    EXPECT_EQ(PageData::getInstance()->savePending, 0);
}

// The keys on the map reach the popup on top: Escape closes the shop opened over the booster
// selection (not the selection under it), then the selection, then goes home; Enter opens the current level
// and starts it.
TEST_F(Game, KeysOnTheMapReachThePopupOnTop) {
    const auto selectionOpen = [] {
        auto* map = pageOf<PageMap>(vv_sceneGetRunning());
        return map && std::ranges::any_of(map->getChildren(), [](const engine::Node* child) {
                   return dynamic_cast<const PageSelectProp*>(child) != nullptr;
               });
    };
    const std::function<bool(const engine::Node*)> holdsGoldShop = [&](const engine::Node* node) {
        // A closed shop takes its panel away (no children left).
        return (dynamic_cast<const PageGoldShop*>(node) && !node->getChildren().empty()) ||
               std::ranges::any_of(node->getChildren(), holdsGoldShop);
    };
    const auto goldShopOpen = [&] { return holdsGoldShop(vv_sceneGetRunning()); };
    struct Case {
        const char* name;
        std::vector<engine::Key> keys;
        const char* stack;
        bool selection, shop;
    } cases[] = {
        {"Escape: the shop closes", {engine::Key::Escape}, "PageMap", true, false},
        {"Escape twice: the selection closes",
         {engine::Key::Escape, engine::Key::Escape},
         "PageMap",
         false,
         false},
        {"Escape three times: home",
         {engine::Key::Escape, engine::Key::Escape, engine::Key::Escape},
         "PageMain",
         false,
         false},
        {"Enter under the shop: nothing", {engine::Key::Enter}, "PageMap", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        launch(2, &PageMap::createScene);
        ASSERT_TRUE(play::pressButton(*headless_, "p21-05.png1"));  // level 1, the only one open
        run(90);
        ASSERT_TRUE(selectionOpen());
        ASSERT_TRUE(play::pressButton(*headless_, "p3-01.png1"));  // the top bar's gold
        run(90);
        ASSERT_TRUE(goldShopOpen());
        for (engine::Key key : c.keys) {
            headless_->pressKey(key);
            run(90);
        }
        EXPECT_EQ(vv_sceneGetSceneStackString(), c.stack);
        if (std::string(c.stack) == "PageMap") {
            EXPECT_EQ(selectionOpen(), c.selection);
            EXPECT_EQ(goldShopOpen(), c.shop);
        }
        TearDown();
    }
    // The keyboard alone: Enter opens the current level's selection (level 1 on a fresh record), Enter
    // again starts the level through the tips screen.
    SetUp();
    PageData::getInstance()->reset();
    launch(2, &PageMap::createScene);
    headless_->pressKey(engine::Key::Enter);
    run(90);
    EXPECT_TRUE(selectionOpen()) << "a fresh record";
    TearDown();
    SetUp();
    PageData::getInstance()->levelOpen.fill(1);
    PageData::getInstance()->currentLevel = 3;
    launch(2, &PageMap::createScene);
    headless_->pressKey(engine::Key::Enter);
    run(90);
    EXPECT_TRUE(selectionOpen());
    headless_->pressKey(engine::Key::Enter);
    untilRunning("PageRun", 120);
    EXPECT_EQ(PageData::getInstance()->currentLevel, 3);
}

// The game's settings reach the framework once: the title and store link from the shipped online
// settings (online.conf), so sharing names the game and its store page.
TEST_F(Game, TheShippedSettingsReachTheFramework) {
    launch(1);  // the launch installs vv_callback; the first getter calls it
    boxes().clear();
    EXPECT_EQ(vv_get_app_name(), "tilepop");
    EXPECT_THAT(vv_get_app_url(), testing::HasSubstr("details?id="));
    EXPECT_THAT(vv_shareGetText(), testing::HasSubstr(vv_get_app_url()));
    EXPECT_TRUE(boxes().empty()) << boxes().front();
    // A link that is not a store page is refused; the held values stay.
    vv_set_share_url_android("Other", "https://example.org/tilepop");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_THAT(boxes().front(),
                testing::HasSubstr("Need Google Play URL. Invalid URL: https://example.org/tilepop"));
    EXPECT_EQ(vv_get_app_name(), "tilepop");
}

// The heartbeat goes to the address of the config; the server's one promotion (texts in UTF-8, as a
// server sends them) is asked on the next return to the foreground, with its own captions, and yes hands
// its link to the opener.
TEST_F(Game, APromotionFromTheHeartbeatAsksWithItsTwoButtons) {
    testhttp::TestServer server(testhttp::answer(
        200,
        "server_ad=true\nsec_between_ad=0\nboothappytime=0\npromote_infos_size=1\n"
        "promote_0_appid=org.example.other\npromote_0_title=Try "
        "Other\npromote_0_text=\xE5\xA5\xBD\xE7\x8E\xA9\n"
        "promote_0_yesbtn=Get it\npromote_0_nobtn=Later\npromote_0_url=https://other.example/game\n"));
    const std::filesystem::path config = dir_.path() / "online.conf";
    writeFile(config,
              "[heartbeat]\nurl = " + server.url("/beat") + "\nconnect_timeout = 5\nread_timeout = 5\n");
    std::vector<std::string> warnings;
    vv_onlineLoadSettings({config}, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const RecordingOpener opener(dir_.path());
    vv_onlineSettings().linkOpener = opener.program();
    std::vector<std::vector<std::string>> asked;
    desktop::setConfirmDialog([&asked](const std::string& title, const std::string& text,
                                       const std::string& yes, const std::string& no) {
        asked.push_back({title, text, yes, no});
        return desktop::Answer::Yes;
    });
    vv_adResetTiming();
    vv_adSetClock([] { return 5000.0; });
    struct Restore {
        ~Restore() {
            desktop::setConfirmDialog(nullptr);
            vv_adSetClock(nullptr);
            vv_adResetTiming();
            vv_adPromotions().clear();
            VV_AD_INFO::getInstance()->setDefaults();
            vv_onlineSettings() = VVOnlineSettings{};
            engine::HttpClient::destroyInstance();
        }
    } restore;

    launch(1);
    // The framework started once for this test program, before the config was read: the heartbeat its
    // start sends is sent here.
    vv_httpSendHeartBeat();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::HttpClient::getInstance()->pendingCount() > 0 && std::chrono::steady_clock::now() < end) {
        run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, vv_httpFormBody(vv_httpHeartBeatFields()));
    ASSERT_EQ(vv_adPromotions().size(), 1u);
    EXPECT_TRUE(asked.empty()) << "nothing is asked before a slot";

    headless_->enterBackground();
    headless_->enterForeground();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
              (std::vector<std::string>{"Try Other", "\xE5\xA5\xBD\xE7\x8E\xA9", "Get it", "Later"}));
    EXPECT_EQ(opener.opened(1), (std::vector<std::string>{"https://other.example/game"}));
}

}  // namespace
