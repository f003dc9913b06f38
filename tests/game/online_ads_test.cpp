// The ad slot's timing gates on a set clock, the rating offer and the promotions on the desktop (no ad
// networks), the brand tables and the online settings file, and the desktop's confirmed link opening
// with a recording script in place of the browser opener.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../engine/temp_directory.h"
#include "Classes/vvos/AdInfo.h"
#include "Classes/vvos/AdScheduler.h"
#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/OnlineSettings.h"
#include "Classes/vvos/Platform.h"
#include "Classes/vvos/Rating.h"
#include "Classes/vvos/desktop/DesktopLinks.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"
#include "recording_opener.h"

namespace {

using namespace std::chrono_literals;

struct Question {
    std::string title, text, yes, no;
};

class Online : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(temp.path().string() + "/");
        engine::KeyValueStore::destroyInstance();
        vv_osSetLogSink([](const wchar_t*) {});
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            boxes.push_back(vv_wcharToUtf8(title) + ": " + vv_wcharToUtf8(text));
        });
        VV_AD_INFO::getInstance()->setDefaults();
        vv_adPromotions().clear();
        vv_adResetTiming();
        vv_adSetClock([this] { return now; });
        desktop::setConfirmDialog([this](const std::string& title, const std::string& text,
                                         const std::string& yes, const std::string& no) {
            questions.push_back({title, text, yes, no});
            return answer;
        });
        vv_onlineSettings() = VVOnlineSettings{};
        vv_onlineSettings().linkOpener = opener.program();
    }
    void TearDown() override {
        vv_adSetClock(nullptr);
        desktop::setConfirmDialog(nullptr);
        vv_osSetMsgBoxHook(nullptr);
        vv_osSetLogSink(nullptr);
        vv_onlineSettings() = VVOnlineSettings{};
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath("");
    }

    std::vector<std::string> opened(std::size_t expected) const { return opener.opened(expected); }

    void addPromotion(const std::string& appid) {
        vv_adPromotions().push_back(
            {appid, "Yes", "No", "Try " + appid, "A game", "https://" + appid + ".example/"});
    }

    TempDirectory temp;
    RecordingOpener opener{temp.path()};
    double now = 1000;
    desktop::Answer answer = desktop::Answer::Dismissed;
    std::vector<Question> questions;
    std::vector<std::string> boxes;
};

TEST_F(Online, TheSlotsGatesOnASetClock) {
    vv_set_share_url_android("Game", "https://play.google.com/store/apps/details?id=a.b");
    addPromotion("x");
    addPromotion("y");
    const struct {
        double at;
        const char* shown;  // the title asked, "" for nothing
    } slots[] = {
        {1000, ""},       // the first slot only starts the clocks
        {1299, ""},       // boot quiet time: 300 s from the first slot
        {1300, "Rate "},  // the first slot through the gates offers the rating
        {1339, ""},       // 39 s later: too soon
        {1340, "Try "},   // a promotion (which one is drawn)
        {1380, "Try "},   // the other one
        {1420, "Try "},   // all shown: a new round
        {1459.5, ""},
    };
    std::vector<std::string> seen;
    for (const auto& slot : slots) {
        now = slot.at;
        questions.clear();
        vv_adShowAd();
        const std::string title = questions.empty() ? "" : questions.front().title;
        EXPECT_TRUE(title.starts_with(slot.shown) && (slot.shown[0] != '\0' || title.empty()))
            << "at " << slot.at << ": " << title;
        if (title.starts_with("Try ")) seen.push_back(title);
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0], seen[1]);  // one round shows each promotion once
}

TEST_F(Online, SwitchesAndSettingsOfTheSlot) {
    addPromotion("x");
    // Ads switched off by the server: nothing, however long.
    VV_AD_INFO::getInstance()->serverAd = false;
    for (double at : {1000.0, 2000.0, 3000.0}) {
        now = at;
        vv_adShowAd();
    }
    EXPECT_TRUE(questions.empty());
    // No gap between ads: after the quiet time every slot shows; the foreground slot never offers the rating.
    vv_adResetTiming();
    VV_AD_INFO::getInstance()->setDefaults();
    VV_AD_INFO::getInstance()->secBetweenAd = 0;
    now = 5000;
    vv_adShowAdEx(false, true, true, true);
    now = 5300;
    vv_adShowAdEx(false, true, true, true);
    now = 5300;
    vv_adShowAdEx(false, true, true, true);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].title, "Try x");
    EXPECT_EQ(questions[0].yes, "Yes");
    EXPECT_EQ(questions[0].no, "No");
}

TEST_F(Online, PromotionsOfTheAppItselfNeverShow) {
    addPromotion(vv_wcharToUtf8(vv_platform_get_app_id()));
    EXPECT_FALSE(vv_osCanShowPromote());
    vv_osShowPromote();
    EXPECT_TRUE(questions.empty());
    addPromotion("other");
    EXPECT_TRUE(vv_osCanShowPromote());
}

TEST_F(Online, TheRatingAnswerIsKeptForThisVersion) {
    const struct {
        desktop::Answer answer;
        bool needRateAfter;
        std::size_t opened;
    } cases[] = {
        {desktop::Answer::Dismissed, true, 0},
        {desktop::Answer::Yes, true, 1},
        {desktop::Answer::No, false, 0},
    };
    vv_set_share_url_android("Game", "https://play.google.com/store/apps/details?id=a.b");
    for (const auto& c : cases) {
        answer = c.answer;
        vv_osShowRate();
        EXPECT_EQ(vv_isNeedRate(), c.needRateAfter);
    }
    EXPECT_EQ(opened(1), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=a.b"}));
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].title, "Rate Game");
}

TEST_F(Online, LinksOpenOnlyConfirmedAndOnlyForTheWeb) {
    answer = desktop::Answer::Yes;
    // A server-sent promotion link with shell characters reaches the opener as one argument, unchanged.
    vv_osConfirmURL("T", "X", "https://a.example/x;touch${IFS}pwned$(id)", "Y", "N");
    vv_osConfirmURL("T", "X", "javascript:alert(1)", "Y", "N");
    vv_osConfirmURL("T", "X", "file:///etc/passwd", "Y", "N");
    vv_osConfirmURL("T", "X", "HTTPS://b.example/", "Y", "N");
    answer = desktop::Answer::No;
    vv_osShowLink("https://c.example/");
    // Each opener runs as its own process: they may record in either order.
    EXPECT_THAT(opened(2), testing::UnorderedElementsAre("https://a.example/x;touch${IFS}pwned$(id)",
                                                         "HTTPS://b.example/"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(questions.size(), 3u);  // the refused links ask nothing
    EXPECT_EQ(boxes.size(), 2u);      // but say why
    // Without a dialog (a headless run) nothing opens.
    desktop::setConfirmDialog(nullptr);
    vv_osShowLink("https://d.example/");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(opened(0).size(), 2u);
}

TEST_F(Online, BrandTablesPickTheFirstMatchingRow) {
    std::vector<std::string> warnings;
    vv_onlineApplySettings(
        "[more_apps]\n10 = .tilepop. https://late.example/\n2 = .TILEPOP. https://first.example/\n"
        "1 = .other. https://other.example/\n3 = .tilepop. ftp://no.example/\n"
        "[privacy]\n1 = .nothing. https://p.example/\n",
        "online.conf", vv_onlineSettings(), warnings);
    EXPECT_EQ(warnings.size(), 1u);  // the ftp row
    vv_osCreateMoreAppsURL();
    EXPECT_EQ(vv_osMoreAppsURL(), "https://first.example/");
    answer = desktop::Answer::Yes;
    vv_show_privacypolicy();  // no row matches: said, nothing opened
    EXPECT_EQ(boxes, (std::vector<std::string>{"Invalid App ID: Invalid App ID"}));
    vv_onlineSettings().moreApps.clear();
    vv_osCreateMoreAppsURL();
    EXPECT_EQ(vv_osMoreAppsURL(), "");
    EXPECT_EQ(boxes.back(), "error: invalid app id, can't get moreapps url");
}

TEST_F(Online, TheGameSettingsAreAskedForOnceAndMoreAppsOpens) {
    std::vector<std::string> warnings;
    vv_onlineApplySettings("[more_apps]\n1 = .tilepop. https://games.example/\n", "online.conf",
                           vv_onlineSettings(), warnings);
    int asked = 0;
    vv_setGameCallback([&] {
        ++asked;
        vv_set_share_url_android("Game", "https://play.google.com/store/apps/details?id=a.b");
    });
    answer = desktop::Answer::Yes;
    vv_adShowMoreApps();
    vv_adShowMoreApps();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(vv_get_app_name(), "Game");
    EXPECT_EQ(opened(2), (std::vector<std::string>{"https://games.example/", "https://games.example/"}));
    vv_setGameCallback(nullptr);
}

TEST(OnlineSettings, TheFileIsReadLeniently) {
    VVOnlineSettings settings;
    std::vector<std::string> warnings;
    vv_onlineApplySettings(
        "[heartbeat]\nurl = https://beat.example/hb\nread_timeout = 5\nconnect_timeout = x\n"
        "[identity]\nname = \xE6\xB8\xB8\xE6\x88\x8F\nstore_link = L\n[links]\nopener = my-opener\n",
        "a.ini", settings, warnings);
    EXPECT_EQ(settings.heartbeatUrl, "https://beat.example/hb");
    EXPECT_EQ(settings.readTimeout, 5);
    EXPECT_EQ(settings.connectTimeout, 30);
    EXPECT_EQ(settings.appName, "\xD3\xCE\xCF\xB7");  // GBK
    EXPECT_EQ(settings.linkOpener, "my-opener");
    EXPECT_EQ(warnings.size(), 1u);
    vv_onlineApplySettings("[heartbeat]\nurl =\n", "b.ini", settings,
                           warnings);  // a later file switches it off
    EXPECT_EQ(settings.heartbeatUrl, "");
    vv_onlineApplySettings("[heartbeat]\nurl = javascript:x\n", "c.ini", settings, warnings);
    EXPECT_EQ(settings.heartbeatUrl, "");
    EXPECT_EQ(warnings.size(), 2u);
    for (const char* link : {"http://a", "https://a.b/c?d#e"}) EXPECT_TRUE(vv_isWebLink(link)) << link;
    for (const char* link :
         {"", "http://", "https:///x", "mailto:a@b", "http://a b", "http://a\nb", "xhttp://a"}) {
        EXPECT_FALSE(vv_isWebLink(link)) << link;
    }
}

}  // namespace
