// The app's identity settings that the game hands to the framework once at start: the name and store
// link used when sharing, and the advertising identifiers. The Chartboost app id and signature arrive
// and stay in Base64 scramble form 1 (framework/core/Base64.h); the AdMob id is a build setting in the
// same form (PROJECT_ADMOB_ID). The Java side fetches all three through the natives, which unscramble
// them. Texts are GBK. Engine thread only.
#pragma once

#include <string>

// A link without "details?id=" is refused with the message box "ERROR" / "Need Google Play URL. Invalid
// URL: <link>", and the previous name and link stay.
void vv_set_share_url_android(const char* name, const char* url);
void vv_set_android_admob(const char* appId, const char* signature);
// No effect on this platform.
void vv_set_share_url_iphone(const char* name, const char* url);
void vv_set_iphone_admob(const char* appId, const char* signature);

// The stored name and link; when empty, "游戏名称" and "游戏网址" (GBK).
std::string vv_get_app_name();
std::string vv_get_app_url();
// The Chartboost app id and signature as stored (scrambled); "" until set.
std::string vv_get_cb_key();
std::string vv_get_cb_sign();
// The built-in AdMob id (scrambled).
std::string vv_get_admob_key();
