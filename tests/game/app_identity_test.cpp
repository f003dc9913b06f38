// The app's identity settings and what is built from them: the share text, its fallbacks before the
// game has set anything, a store link without "details?id=" refused, and the rating refusal that is
// remembered per version in the key-value store across a reopen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/OnlineSettings.h"
#include "Classes/vvos/Platform.h"
#include "Classes/vvos/Rating.h"
#include "Classes/vvos/Sharing.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"

namespace {

TEST(AppIdentity, TheShareTextUsesTheSettingsAndTheirFallbacks) {
    std::vector<std::string> boxes;
    vv_osSetMsgBoxHook([&boxes](const std::wstring& title, const std::wstring& text) {
        boxes.push_back(vv_wcharToUtf8(title) + ": " + vv_wcharToUtf8(text));
    });
    vv_onlineSettings().moreApps = {{".tilepop.", "https://games.example/"}};  // the app id has its row
    ::testing::internal::CaptureStderr();
    // Before the game has handed anything over: the GBK fallbacks "游戏名称" and "游戏网址".
    EXPECT_EQ(vv_shareGetText(),
              "Check out \xD3\xCE\xCF\xB7\xC3\xFB\xB3\xC6 on Google Play! \xD3\xCE\xCF\xB7\xCD\xF8\xD6\xB7");
    vv_set_share_url_android("Game", "https://play.google.com/store/apps/details?id=a.b");
    EXPECT_EQ(vv_shareGetText(),
              "Check out Game on Google Play! https://play.google.com/store/apps/details?id=a.b");
    vv_set_share_url_android("Other", "L");  // not a store link: refused, the old values stay
    vv_set_share_url_iphone("Phone", "https://apps.apple.com/app/id1");
    EXPECT_EQ(vv_get_app_name(), "Game");
    EXPECT_EQ(vv_get_app_url(), "https://play.google.com/store/apps/details?id=a.b");
    ::testing::internal::GetCapturedStderr();
    vv_osSetMsgBoxHook(nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"ERROR: Need Google Play URL. Invalid URL: L"}));
}

TEST(AppIdentity, AdvertisingIdsAreKeptAsHandedOver) {
    vv_set_android_admob("scrambled-id", "scrambled-signature");
    vv_set_iphone_admob("phone-id", "phone-signature");
    EXPECT_EQ(vv_get_cb_key(), "scrambled-id");
    EXPECT_EQ(vv_get_cb_sign(), "scrambled-signature");
}

TEST(Rating, ARefusalIsRememberedForThisVersionAcrossAReopen) {
    TempDirectory temp;
    engine::FileUtils::getInstance().setWritablePath(temp.path().string() + "/");
    engine::KeyValueStore::destroyInstance();
    EXPECT_TRUE(vv_isNeedRate());
    vv_setNeverRate();
    engine::KeyValueStore::destroyInstance();  // the next use reads the file again
    EXPECT_FALSE(vv_isNeedRate());
    EXPECT_TRUE(engine::KeyValueStore::getInstance().getBoolForKey(
        vv_wcharToUtf8(vv_platform_get_app_version()) + "NeverRate"));
    engine::KeyValueStore::destroyInstance();
    engine::FileUtils::getInstance().setWritablePath("");
}

}  // namespace
