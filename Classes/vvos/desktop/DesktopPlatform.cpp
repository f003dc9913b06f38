// The desktop answers: build settings, uname, the locale environment, the install identifier and the
// pictures folder.
#include "Classes/vvos/desktop/DesktopPlatform.h"

#include <sys/utsname.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "Classes/vvos/Snapshot.h"
#include "Classes/vvos/desktop/InstallId.h"
#include "Classes/vvos/desktop/PicturesFolder.h"
#include "Classes/vvos/desktop/UserLocale.h"
#include "engine/services/FileUtils.h"
#include "framework/util/OsServices.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

namespace {

// Answers the game's platform queries from build settings, the C library, small system files and
// the desktop helpers, and turns the UTF-8 results into wide strings. Nothing is cached here, so
// an answer follows the environment at the time of the call. Sharing is a chain in which each step
// needs the one before: name the pictures folder, make it, capture and save the frame, then tell
// the player. describePlatform calls the same public queries, so its report shows what the game
// itself would get.
constexpr const char* kSystemVendorFile = "/sys/devices/virtual/dmi/id/sys_vendor";

std::wstring wide(const std::string& utf8) {
    return vv_utf8ToWchar(utf8);
}

utsname systemName() {
    utsname name{};
    // The fields of a failed call are not relied on: a fresh zeroed struct is returned, so each
    // field reads as an empty string.
    if (uname(&name) != 0) return utsname{};
    return name;
}

// The whole of a small system file, trimmed; "" when it cannot be read.
std::string systemFile(const char* path) {
    // A file that did not open yields end-of-stream at once, so the iterator pair below is empty
    // and the result is "" without a separate check.
    std::ifstream file(path);
    return vv_stringTrim(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// Tells the player how the share went (a dialog in a window run, stderr always).
void tell(const std::wstring& text) {
    vv_osMsgBox(L"Share", text);
}

// "<title>-YYYY-MM-DD_HH-MM-SS_mmm.jpg" at local time; a "/" of the title becomes "_".
std::string shareFileName() {
    std::string title = TILEPOP_APP_TITLE;
    // The title becomes part of a path, where a slash would name a subfolder that is not created:
    // "A/B" must become "A_B".
    std::replace(title.begin(), title.end(), '/', '_');
    const VVDateTime now = vv_osGetDateTime(false);
    // The milliseconds keep two shares within one second apart, and zero padding makes the names
    // of one title sort by time: 9:05:07 and 40 ms ends in "_09-05-07_040.jpg".
    return vv_format("%s-%04d-%02d-%02d_%02d-%02d-%02d_%03d.jpg", title.c_str(), now.year, now.month, now.day,
                     now.hour, now.minute, now.second, now.millisecond);
}

}  // namespace

std::wstring vv_platform_get_app_id() {
    return wide(TILEPOP_APP_ID);
}

std::wstring vv_platform_get_device_id() {
    // installId appends its file name directly to this folder, so the writable path has to end in
    // '/'.
    return wide(desktop::installId(engine::FileUtils::getInstance().getWritablePath()));
}

std::wstring vv_platform_get_app_version() {
    return wide(TILEPOP_VERSION);
}

std::wstring vv_platform_get_app_title() {
    return wide(TILEPOP_APP_TITLE);
}

std::wstring vv_platform_get_os_type() {
    return wide(systemName().sysname);
}

std::wstring vv_platform_get_os_version() {
    return wide(systemName().release);
}

std::wstring vv_platform_get_device_model() {
    return wide(systemName().machine);
}

std::wstring vv_platform_get_device_manufacturer() {
    return wide(systemFile(kSystemVendorFile));
}

std::wstring vv_platform_get_exe_file() {
    // The error_code overload reports failure without throwing, and the answer is then "". If the
    // executable was deleted while running, Linux adds " (deleted)" to the link's target.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? L"" : wide(exe.string());
}

std::wstring vv_platform_get_lang() {
    // Language and country each parse the name anew; with LANG=zh_CN.UTF-8 and no overriding
    // variable they give "zh" and "CN".
    return wide(desktop::parseLocaleName(desktop::messagesLocaleName()).language);
}

std::wstring vv_platform_get_country() {
    return wide(desktop::parseLocaleName(desktop::messagesLocaleName()).country);
}

std::wstring vv_platform_get_timezone_minute() {
    return wide(desktop::timezoneMinutes(std::time(nullptr)));
}

std::wstring vv_platform_get_localedate() {
    return wide(desktop::localeText(std::time(nullptr), desktop::LocaleField::Date));
}

std::wstring vv_platform_get_localetime() {
    return wide(desktop::localeText(std::time(nullptr), desktop::LocaleField::Time));
}

std::wstring vv_platform_get_localeweekday() {
    return wide(desktop::localeText(std::time(nullptr), desktop::LocaleField::WeekDay));
}

bool vv_androidHasSDCard() {
    // Tests only whether a folder can be named. True does not mean that it exists on disk, which
    // is why vv_osShareScreen makes it before saving.
    return !desktop::picturesFolder().empty();
}

std::string vv_androidGetSDCard() {
    return desktop::picturesFolder();
}

bool vv_osHasAdNetworks() {
    return false;
}

bool vv_osIsShowingChartboost() {
    return false;
}

bool vv_osIsShowingAdmob() {
    return false;
}

bool vv_osCanShowCB() {
    return false;
}

bool vv_osCanShowAdmob() {
    return false;
}

void vv_osShowCB() {}

void vv_osShowAdmob() {}

void vv_osShareScreen(const std::string& text) {
    const std::string folder = desktop::picturesFolder();
    // Must come before the path is built: an empty folder plus "/" would point at the root
    // directory.
    if (folder.empty()) {
        tell(L"The screenshot was not saved: there is no pictures folder (set HOME or XDG_PICTURES_DIR).");
        return;
    }
    if (!engine::FileUtils::getInstance().createDirectory(folder)) {
        tell(wide("The screenshot was not saved: the folder " + folder + " cannot be made."));
        return;
    }
    const std::string path = folder + "/" + shareFileName();
    // The success message below is reached only when the save reported true; each failure ends the
    // share with its own message.
    if (!vv_imageSaveToFile(vv_snapShootImage(false), path)) {
        tell(wide("The screenshot could not be saved as " + path + "."));
        return;
    }
    // The share text is GBK and the path UTF-8, so each is converted on its own and joined as wide
    // text. Joining the bytes first would garble one of them.
    tell(vv_gbkToWchar(text) + wide("\n\nThe screenshot is saved as " + path));
}

namespace desktop {

std::string describePlatform() {
    // The order here is the order of the report. An entry must be a function without arguments
    // that returns a wide string; the pictures folder and ad queries have other types and are
    // added by hand below.
    const std::vector<std::pair<const char*, std::wstring (*)()>> queries{
        {"app id", vv_platform_get_app_id},
        {"device id", vv_platform_get_device_id},
        {"app version", vv_platform_get_app_version},
        {"app title", vv_platform_get_app_title},
        {"os type", vv_platform_get_os_type},
        {"os version", vv_platform_get_os_version},
        {"device model", vv_platform_get_device_model},
        {"device manufacturer", vv_platform_get_device_manufacturer},
        {"exe file", vv_platform_get_exe_file},
        {"language", vv_platform_get_lang},
        {"country", vv_platform_get_country},
        {"time zone (minutes)", vv_platform_get_timezone_minute},
        {"locale date", vv_platform_get_localedate},
        {"locale time", vv_platform_get_localetime},
        {"locale week day", vv_platform_get_localeweekday},
    };
    std::string lines;
    for (const auto& [name, query] : queries) {
        // An empty answer still gets its line, with nothing after the colon.
        lines += std::string(name) + ": " + vv_wcharToUtf8(query()) + "\n";
    }
    lines += "SD card (pictures folder): " + (vv_androidHasSDCard() ? vv_androidGetSDCard() : "none") + "\n";
    lines += std::string("ads: Chartboost ") + (vv_osCanShowCB() ? "ready" : "none") + ", AdMob " +
             (vv_osCanShowAdmob() ? "ready" : "none") + "\n";
    return lines;
}

}  // namespace desktop
