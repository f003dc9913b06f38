// vv_callback: the identity settings passed to the framework's setters.
#include "Classes/GameSettings.h"

#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/OnlineSettings.h"

// Passes the name, store link, advertising id and signature to the Android setters; the iPhone
// setters get empty strings, as the settings feed Android only.
void vv_callback() {
    const VVOnlineSettings& settings = vv_onlineSettings();
    vv_set_share_url_android(settings.appName.c_str(), settings.storeLink.c_str());
    vv_set_android_admob(settings.chartboostId.c_str(), settings.chartboostSignature.c_str());
    vv_set_share_url_iphone("", "");
    vv_set_iphone_admob("", "");
}
