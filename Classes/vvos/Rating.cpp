// The refusal key is built from the platform's version name at each call.
#include "Classes/vvos/Rating.h"

#include <string>

#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/Platform.h"
#include "engine/services/KeyValueStore.h"
#include "framework/util/TextEncoding.h"

namespace {

std::string neverRateKey() {
    return vv_wcharToUtf8(vv_platform_get_app_version()) + "NeverRate";
}

}  // namespace

void vv_osShowRate() {
    vv_osRate(vv_get_app_name(), vv_get_app_url());
}

bool vv_isNeedRate() {
    return !engine::KeyValueStore::getInstance().getBoolForKey(neverRateKey(), false);
}

void vv_setNeverRate() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.setBoolForKey(neverRateKey(), true);
    store.flush();
}
