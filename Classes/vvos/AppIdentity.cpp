// The app's identity for the online services (AppIdentity.h).
#include "Classes/vvos/AppIdentity.h"

#include <string_view>

#include "framework/vv.h"

namespace {

// Holds the app's name, store link and Chartboost ids in one static record and fills it on demand.
// A getter for one of these first runs vv_call_callback, which calls the game's hook once; the
// hook writes the record through the setters, and the getter then returns a copy. The AdMob id
// takes another path and is read from the INI setting.
struct Identity {
    std::string name, url, cbKey, cbSign;
    bool asked = false;
};

Identity& identity() {
    static Identity held;
    return held;
}

// GBK "需要创建有内容的vv_callback()函数": the game's hook gave an empty value.
constexpr const char* kEmptyCallback =
    "\xD0\xE8\xD2\xAA\xB4\xB4\xBD\xA8\xD3\xD0\xC4\xDA\xC8\xDD\xB5\xC4vv_callback()\xBA\xAF\xCA\xFD";

}  // namespace

void vv_set_share_url_android(const char* name, const char* url) {
    const std::string link = url ? url : "";
    // Checked before anything is stored, so name and link change together or not at all. A null
    // link becomes empty and is refused too.
    if (link.find("details?id=") == std::string::npos) {
        vv_msgBox("ERROR", "Need Google Play URL. Invalid URL: %s", link.c_str());
        return;
    }
    identity().name = name ? name : "";
    identity().url = link;
}

void vv_set_android_admob(const char* appId, const char* signature) {
    identity().cbKey = appId ? appId : "";
    identity().cbSign = signature ? signature : "";
}

void vv_set_share_url_iphone(const char*, const char*) {}
void vv_set_iphone_admob(const char*, const char*) {}

std::string vv_get_app_name() {
    vv_call_callback();
    return identity().name.empty() ? "\xD3\xCE\xCF\xB7\xC3\xFB\xB3\xC6" : identity().name;
}

std::string vv_get_app_url() {
    vv_call_callback();
    return identity().url.empty() ? "\xD3\xCE\xCF\xB7\xCD\xF8\xD6\xB7" : identity().url;
}

std::string vv_get_cb_key() {
    vv_call_callback();
    return identity().cbKey;
}

std::string vv_get_cb_sign() {
    vv_call_callback();
    return identity().cbSign;
}

// Unlike the other getters, this one reads the setting directly and does not run the hook.
std::string vv_get_admob_key() {
    return vv_iniChar("AdMobKey");
}

void vv_call_callback() {
    if (identity().asked) return;
    identity().asked = true;  // at once: the getters below return without asking again
    vv_callback();
    // Built after the hook has returned, so it sees the values just set. Name and link are not
    // checked, as their getters have fallback texts.
    const struct {
        int number;
        bool empty;
    } checks[] = {
        {3, vv_get_admob_key().empty()}, {4, vv_get_cb_key().empty()}, {5, vv_get_cb_sign().empty()}};
    for (const auto& check : checks) {
        if (!check.empty) continue;
        const std::string title = std::string(kEmptyCallback) + " " + std::to_string(check.number);
        // The number in the title tells which value is empty. The text goes through "%s" so that
        // it is not read as a format string.
        vv_msgBox(title.c_str(), "%s", kEmptyCallback);
    }
}

std::string vv_shareGetText() {
    return "Check out " + vv_get_app_name() + " on Google Play! " + vv_get_app_url();
}
