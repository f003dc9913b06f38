// The game's own settings handed to the framework once (vv_callback, AppIdentity.h): the title shown
// when sharing, the store links and the advertising ids. They are settings of "vv.ini", not code; the
// Chartboost ids are handed over in Base64 scramble form 1, as the framework keeps them.
#include "Classes/vvos/AppIdentity.h"
#include "framework/vv.h"

void vv_callback() {
    const std::string name = vv_iniChar("AppName");
    vv_set_share_url_android(name.c_str(), vv_iniChar("AndroidStoreUrl").c_str());
    vv_set_android_admob(vv_base64EncodeString(vv_iniChar("AndroidAdAppId")).c_str(),
                         vv_base64EncodeString(vv_iniChar("AndroidAdSignature")).c_str());
    vv_set_share_url_iphone(name.c_str(), vv_iniChar("IphoneStoreUrl").c_str());
    vv_set_iphone_admob(vv_iniChar("IphoneAdAppId").c_str(), vv_iniChar("IphoneAdSignature").c_str());
}
