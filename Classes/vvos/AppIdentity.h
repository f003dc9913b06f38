// The app's identity as the online services use it: the name and store link shown when sharing and the
// advertising ids, handed over once by the game's vv_callback() (AppSettings.cpp) the first time one
// of them is needed (vv_call_callback). Values the game leaves empty are reported in message boxes; an
// empty name or link reads as a fallback text.
//
// The Chartboost ids are kept in Base64 scramble form 1 as handed over; the AdMob id is the setting
// "AdMobKey" of "vv.ini" in the same form. Depends on the framework's message box and INI lookups.
// Engine thread only.
#pragma once

#include <string>

// [SECTION] Set by the game's vv_callback
// The app name and Android store link; a link without "details?id=" is refused (message box "ERROR"),
// keeping the values held before.
void vv_set_share_url_android(const char* name, const char* url);
// The Chartboost app id and signature (scramble form 1).
void vv_set_android_admob(const char* appId, const char* signature);
// The iOS counterparts: no effect on this platform.
void vv_set_share_url_iphone(const char* name, const char* url);
void vv_set_iphone_admob(const char* appId, const char* signature);

// [SECTION] Read by the online services (each asks the game first, once per process)
std::string vv_get_app_name();  // GBK "游戏名称" when empty
std::string vv_get_app_url();   // GBK "游戏网址" when empty
std::string vv_get_cb_key();
std::string vv_get_cb_sign();
std::string vv_get_admob_key();
// The first call asks the game (vv_callback) and checks the ids it gave; later calls do nothing.
void vv_call_callback();
// "Check out " + app name + " on Google Play! " + store link.
std::string vv_shareGetText();

// The game's hook: hands its settings over through the setters above. Defined by the game.
void vv_callback();
