// The app's identity settings that the game hands to the framework once at start: the name and store
// link used when sharing, and the advertising identifiers. The Chartboost app id and signature arrive
// and stay in Base64 scramble form 1 (framework/core/Base64.h); the AdMob id is a build setting in the
// same form (PROJECT_ADMOB_ID). The Java side fetches all three through the natives, which unscramble
// them. Texts are GBK. Engine thread only.
#pragma once

#include <functional>
#include <string>

// The game's vv_callback, which hands its settings over through the setters below; vv_call_callback runs
// it once per process. Set it before the first getter runs.
void vv_setGameCallback(std::function<void()> callback);
// First call only: computes the more-apps link (MoreApps.h), runs the game's callback, then checks that
// the AdMob id, the Chartboost id and its signature are set (message box "需要创建有内容的vv_callback()函数"
// titled with the check's number 3, 4 or 5; on a platform without ad networks the log says it instead).
void vv_call_callback();

// A link without "details?id=" is refused with the message box "ERROR" / "Need Google Play URL. Invalid
// URL: <link>", and the previous name and link stay.
void vv_set_share_url_android(const char* name, const char* url);
void vv_set_android_admob(const char* appId, const char* signature);
// No effect on this platform.
void vv_set_share_url_iphone(const char* name, const char* url);
void vv_set_iphone_admob(const char* appId, const char* signature);

// The getters but the AdMob id's run vv_call_callback first.
// The stored name and link; when empty, "游戏名称" and "游戏网址" (GBK).
std::string vv_get_app_name();
std::string vv_get_app_url();
// The Chartboost app id and signature as stored (scrambled); "" until set.
std::string vv_get_cb_key();
std::string vv_get_cb_sign();
// The built-in AdMob id (scrambled).
std::string vv_get_admob_key();
