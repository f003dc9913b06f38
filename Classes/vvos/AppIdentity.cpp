// The identity settings as process-wide strings; the AdMob id comes from the build (TILEPOP_ADMOB_ID).
#include "Classes/vvos/AppIdentity.h"

#include "framework/util/MsgBox.h"

namespace {

struct Identity {
    std::string name, url, chartboostId, chartboostSignature;
};

Identity& identity() {
    static Identity settings;
    return settings;
}

std::string orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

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
    // GBK "游戏名称"
    return identity().name.empty() ? "\xD3\xCE\xCF\xB7\xC3\xFB\xB3\xC6" : identity().name;
}

std::string vv_get_app_url() {
    // GBK "游戏网址"
    return identity().url.empty() ? "\xD3\xCE\xCF\xB7\xCD\xF8\xD6\xB7" : identity().url;
}

std::string vv_get_cb_key() {
    return identity().chartboostId;
}

std::string vv_get_cb_sign() {
    return identity().chartboostSignature;
}

std::string vv_get_admob_key() {
    return TILEPOP_ADMOB_ID;
}
