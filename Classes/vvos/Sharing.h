// Sharing a screenshot with the game's share text, as the screens' share buttons do. Texts are GBK.
// Engine thread only.
#pragma once

#include <string>

// vv_osShareScreen(vv_shareGetText()).
void vv_shareScreen();
// vv_osShareScreen(text).
void vv_shareScreenText(const std::string& text);
// "Check out " + app name + " on Google Play! " + store link (AppIdentity.h).
std::string vv_shareGetText();
// No effect on this platform.
void vv_shareSetAppStore(const std::string& name, const std::string& url);
void vv_shareSetGooglePlay(const std::string& name, const std::string& url);
