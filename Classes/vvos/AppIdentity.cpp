// The identity settings as process-wide strings; the AdMob id comes from the build (TILEPOP_ADMOB_ID).
#include "Classes/vvos/AppIdentity.h"

#include <utility>

#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/Platform.h"
#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"

namespace {

struct Identity {
    std::string name, url, chartboostId, chartboostSignature;
};

Identity& identity() {
    static Identity settings;
    return settings;
}

std::function<void()>& gameCallback() {
    static std::function<void()> callback;
    return callback;
}

// GBK "需要创建有内容的vv_callback()函数"
constexpr const char* kCallbackNeeded =
    "\xD0\xE8\xD2\xAA\xB4\xB4\xBD\xA8\xD3\xD0\xC4\xDA\xC8\xDD\xB5\xC4vv_callback()\xBA\xAF\xCA\xFD";

void checkSet(const std::string& value, int number) {
    if (!value.empty()) return;
    if (vv_osHasAdNetworks()) {
        vv_msgBox((std::string(kCallbackNeeded) + " " + std::to_string(number)).c_str(), "%s",
                  kCallbackNeeded);
    } else {
        __VVLOG2("%s %d (no ad network here: only logged)\n", kCallbackNeeded, number);
    }
}

std::string orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

void vv_setGameCallback(std::function<void()> callback) {
    gameCallback() = std::move(callback);
}

void vv_call_callback() {
    static bool called = false;
    if (called) return;
    called = true;  // at once: the getters used inside return without coming back here
    vv_osCreateMoreAppsURL();
    if (gameCallback()) gameCallback()();
    checkSet(vv_get_admob_key(), 3);
    checkSet(identity().chartboostId, 4);
    checkSet(identity().chartboostSignature, 5);
}

void vv_set_share_url_android(const char* name, const char* url) {
    const std::string link = orEmpty(url);
    if (link.find("details?id=") == std::string::npos) {
        vv_msgBox("ERROR", "Need Google Play URL. Invalid URL: %s", link.c_str());
        return;
    }
    identity().name = orEmpty(name);
    identity().url = link;
}

void vv_set_android_admob(const char* appId, const char* signature) {
    identity().chartboostId = orEmpty(appId);
    identity().chartboostSignature = orEmpty(signature);
}

void vv_set_share_url_iphone(const char*, const char*) {}

void vv_set_iphone_admob(const char*, const char*) {}

std::string vv_get_app_name() {
    vv_call_callback();
    // GBK "游戏名称"
    return identity().name.empty() ? "\xD3\xCE\xCF\xB7\xC3\xFB\xB3\xC6" : identity().name;
}

std::string vv_get_app_url() {
    vv_call_callback();
    // GBK "游戏网址"
    return identity().url.empty() ? "\xD3\xCE\xCF\xB7\xCD\xF8\xD6\xB7" : identity().url;
}

std::string vv_get_cb_key() {
    vv_call_callback();
    return identity().chartboostId;
}

std::string vv_get_cb_sign() {
    vv_call_callback();
    return identity().chartboostSignature;
}

std::string vv_get_admob_key() {
    return TILEPOP_ADMOB_ID;
}
