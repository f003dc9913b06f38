// The doors to the maker's pages: the more-apps page and the privacy policy, both chosen by the first
// row of a brand table (OnlineSettings.h) whose fragment occurs in the lower-cased app id. The pages open
// through the platform (vv_osShowLink). Engine thread only.
#pragma once

#include <string>

// Computes the more-apps link from the more-apps table; no row matches: message box "error" / "invalid
// app id, can't get moreapps url" and the link stays empty.
void vv_osCreateMoreAppsURL();
// The link computed last; "" before vv_osCreateMoreAppsURL.
const std::string& vv_osMoreAppsURL();
// Opens the more-apps link (empty until the game's settings were first needed).
void vv_osShowMoreApps();
// The game's settings (vv_call_callback), then vv_osShowMoreApps(): what a more-apps button calls.
void vv_adShowMoreApps();
// Opens the privacy page of the privacy table; no row matches: message box "Invalid App ID".
void vv_show_privacypolicy();
