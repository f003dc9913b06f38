// The platform's answers that the game and the framework's online side ask for: app and device
// identity, locale and time zone, the SD card (where a shared screenshot is put), the two ad networks'
// state, and sharing a screenshot with a text. Each platform answers them in its own folder: android/
// through the Java helper object over JNI, desktop/ natively. The clock, the log and the message box
// are the framework's (framework/util/OsServices.h), where each platform plugs in.
//
// Texts come back wide (one UTF-16 unit per wchar_t); a query the platform cannot answer gives "".
// Engine thread only.
#pragma once

#include <string>

// [SECTION] App and device identity
std::wstring vv_platform_get_app_id();       // the app's package identifier
std::wstring vv_platform_get_device_id();    // an identifier of this device or installation
std::wstring vv_platform_get_app_version();  // version name
std::wstring vv_platform_get_app_title();
std::wstring vv_platform_get_os_type();
std::wstring vv_platform_get_os_version();
std::wstring vv_platform_get_device_model();
std::wstring vv_platform_get_device_manufacturer();
std::wstring vv_platform_get_exe_file();  // the executable file as the platform reports it

// [SECTION] Locale and time zone
std::wstring vv_platform_get_lang();
std::wstring vv_platform_get_country();
std::wstring vv_platform_get_timezone_minute();  // offset from UTC in minutes, east positive, as text
std::wstring vv_platform_get_localedate();       // today's date, in the user's locale
std::wstring vv_platform_get_localetime();       // the time now, in the user's locale
std::wstring vv_platform_get_localeweekday();    // today's week day, in the user's locale

// [SECTION] SD card: the folder shared screenshots are saved in
bool vv_androidHasSDCard();
std::string vv_androidGetSDCard();  // the folder's path (UTF-8), "" without one

// [SECTION] Interstitial ads (Chartboost and AdMob)
bool vv_osHasAdNetworks();        // the platform has ad networks at all (the desktop has none)
bool vv_osIsShowingChartboost();  // a Chartboost interstitial is on screen
bool vv_osIsShowingAdmob();       // an AdMob interstitial is on screen
bool vv_osCanShowCB();            // a Chartboost interstitial is ready
bool vv_osCanShowAdmob();         // an AdMob interstitial is ready
void vv_osShowCB();
void vv_osShowAdmob();

// [SECTION] Rating, links and confirmation (texts GBK)
// Offers the rating of the app (name, store link); the platform's dialog may call vv_setNeverRate.
void vv_osRate(const std::string& name, const std::string& url);
// Asks title/text with the two button captions; the yes button opens url.
void vv_osConfirmURL(const std::string& title, const std::string& text, const std::string& url,
                     const std::string& yes, const std::string& no);
// Opens a web page (the more-apps page, the privacy policy).
void vv_osShowLink(const std::string& url);

// [SECTION] Sharing
// A snapshot of the screen saved as a JPEG file and shared with the text (GBK); without an SD card a
// message box says so.
void vv_osShareScreen(const std::string& text);
