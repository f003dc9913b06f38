// The heartbeat's request and the handling of its answer (Heartbeat.h).
#include "Classes/vvos/Heartbeat.h"

#include <cstdlib>

#include "Classes/vvos/AdInfo.h"
#include "Classes/vvos/OnlineSettings.h"
#include "Classes/vvos/Platform.h"
#include "engine/director/Director.h"
#include "engine/services/KeyValueStore.h"
#include "engine/time/Scheduler.h"
#include "framework/core/Base64.h"
#include "framework/core/VVRand.h"
#include "framework/core/Version.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

namespace {

// Posts the device and app fields to the configured address and applies the answer.
// vv_httpSendHeartBeat checks the address and hands the request to the HTTP client, whose
// completion is send_heart_beat_callback. That either schedules a delayed halt or rewrites the
// shared ad settings and the promotion list, which the ad slots read. Only the address of this
// variable matters, as the identity under which the halt is scheduled; its value is not used.
int g_haltTarget = 0;  // the scheduler target of the halt call

std::function<void()>& beforeHalt() {
    static std::function<void()> function;
    return function;
}

// Each pass encodes the result of the one before. The order's key and its "false" value both come
// from here, so a change to the passes must be matched by whatever writes the answer.
std::string threeTimes(std::string text) {
    for (int i = 0; i < 3; ++i) text = vv_base64EncodeString(text);
    return text;
}

// Plain http only to this machine; everything else must be https.
bool isAllowedEndpoint(const std::string& url) {
    if (!vv_isWebLink(url)) return false;
    const std::string lower = vv_stringToLower(url);
    if (lower.starts_with("https://")) return true;
    const std::string rest = lower.substr(7);
    const std::string host = rest.starts_with("[") ? rest.substr(0, rest.find(']') + 1)
                                                   : rest.substr(0, rest.find_first_of(":/?#"));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// A missing key reads as an empty string, the same as a key sent without a value.
std::string field(const VVHttpFields& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found == fields.end() ? "" : found->second;
}

// Missing or non-numeric text gives 0, and trailing text is ignored: "90s" gives 90.
int number(const VVHttpFields& fields, const std::string& key) {
    return std::atoi(field(fields, key).c_str());
}

void halt() {
    // The hook runs before the flush so that whatever it puts into the key-value store is written
    // out before the main loop ends.
    if (beforeHalt()) beforeHalt()();
    engine::KeyValueStore::getInstance().flush();
    engine::Director::getInstance()->end();
}

void readPromotions(const VVHttpFields& response, int count) {
    std::vector<VVManagerInfo>& promotions = vv_adPromotions();
    // The old list goes first, so promotions from an earlier answer do not mix with the new ones.
    promotions.clear();
    // A promotion needs six keys of the answer, so numbers beyond that cannot give one: a forged count
    // of a billion costs nothing.
    const auto possible = static_cast<long long>(response.size() / 6 + 1);
    for (long long i = 0; i < count && i < possible; ++i) {
        // The number is part of each key: for i = 0 the app id is looked up as "promote_0_appid".
        const std::string prefix = vv_format("promote_%lld", i);
        VVManagerInfo info{field(response, prefix + "_appid"), field(response, prefix + "_yesbtn"),
                           field(response, prefix + "_nobtn"), field(response, prefix + "_title"),
                           field(response, prefix + "_text"),  field(response, prefix + "_url")};
        // A promotion with any empty part is dropped, and the loop goes on with the next number.
        if (info.appid.empty() || info.yesbtn.empty() || info.nobtn.empty() || info.title.empty() ||
            info.text.empty() || info.url.empty()) {
            continue;
        }
        promotions.push_back(std::move(info));
    }
}

}  // namespace

std::string vv_httpHaltKey() {
    return threeTimes("halt");
}

std::string vv_httpHaltFalse() {
    return threeTimes("false");
}

void vv_httpSetBeforeHalt(std::function<void()> function) {
    beforeHalt() = std::move(function);
}

// Built anew on each call, so the local date and time are those of the moment of sending.
VVHttpFields vv_httpHeartBeatFields() {
    return {
        {"app_id", vv_wcharToGbk(vv_platform_get_app_id())},
        {"device_id", vv_wcharToGbk(vv_platform_get_device_id())},
        {"device_manufacturer", vv_wcharToGbk(vv_platform_get_device_manufacturer())},
        {"device_model", vv_wcharToGbk(vv_platform_get_device_model())},
        {"exe_file", vv_wcharToGbk(vv_platform_get_exe_file())},
        {"app_title", vv_wcharToGbk(vv_platform_get_app_title())},
        {"app_version", vv_wcharToGbk(vv_platform_get_app_version())},
        {"os_type", vv_wcharToGbk(vv_platform_get_os_type())},
        {"os_version", vv_wcharToGbk(vv_platform_get_os_version())},
        {"os_lang", vv_wcharToGbk(vv_platform_get_lang())},
        {"os_country", vv_wcharToGbk(vv_platform_get_country())},
        {"os_timezone", vv_wcharToGbk(vv_platform_get_timezone_minute())},
        {"os_localedate", vv_wcharToGbk(vv_platform_get_localedate())},
        {"os_localetime", vv_wcharToGbk(vv_platform_get_localetime())},
        {"os_localeweekday", vv_wcharToGbk(vv_platform_get_localeweekday())},
        {"vv_major", std::to_string(VV_VERSION_MAJOR)},
        {"vv_minor", std::to_string(VV_VERSION_MINOR)},
    };
}

void vv_httpSendHeartBeat() {
    const VVOnlineSettings& settings = vv_onlineSettings();
    if (settings.heartbeatUrl.empty()) return;
    if (!isAllowedEndpoint(settings.heartbeatUrl)) {
        __VVUTF8LOG2("heartbeat: refused address %s (https, or http to this machine only)\n",
                     settings.heartbeatUrl.c_str());
        return;
    }
    VVHttpClient* client = VVHttpClient::getInstance();
    // The timeouts are set before doPost so that this request goes out with the current online
    // settings.
    VVHttpClient::setTimeoutForConnect(settings.connectTimeout);
    VVHttpClient::setTimeoutForRead(settings.readTimeout);
    client->doPost("HEART_BEAT", settings.heartbeatUrl, vv_httpHeartBeatFields(), send_heart_beat_callback);
}

void send_heart_beat_callback(const std::string&, const std::string&, bool succeeded, long, float,
                              const VVHttpFields&, const VVHttpFields& response) {
    // A failed request changes nothing: the ad settings and promotions of the last good answer
    // stay in force.
    if (!succeeded) return;
    // The key's presence is enough for a halt unless its value is exactly the encoded "false";
    // even an empty value counts as an order.
    if (const auto order = response.find(vv_httpHaltKey());
        order != response.end() && order->second != vv_httpHaltFalse()) {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        // While a halt is pending, a further order neither adds a second one nor restarts the
        // delay.
        if (!scheduler->isScheduled(kHaltScheduleKey, &g_haltTarget)) {
            // A generator of its own: the game's sequence stays as a seeded game expects it.
            VVRand generator;
            generator.seedNow();
            // Runs once, after 5 seconds plus a random 0 to 5. A draw of 2.5 closes the app after
            // 7.5 seconds.
            scheduler->schedule([](float) { halt(); }, &g_haltTarget, 0, 0, 5 + generator.randFloat(0, 5),
                                false, kHaltScheduleKey);
        }
        // A halt order ends the handling here, so any ad settings in the same answer are ignored.
        return;
    }
    __VVLOG2("\nReceived http %d\n", static_cast<int>(response.size()));
    VV_AD_INFO* info = VV_AD_INFO::getInstance();
    // Resets first, so that values from an earlier answer do not linger beside the new ones.
    info->setDefaults();
    // Only the exact text "true" keeps ads on; "True", "1" or a missing key switches them off and
    // empties the promotion list.
    if (field(response, "server_ad") != "true") {
        info->serverAd = false;
        vv_adPromotions().clear();
        return;
    }
    info->secBetweenAd = number(response, "sec_between_ad");
    info->chartboostPercent = number(response, "v2_chartboost_percent");
    info->chartboostEnable = number(response, "v2_chartboost_enable");
    info->admobPercent = number(response, "v2_admob_percent");
    info->admobEnable = number(response, "v2_admob_enable");
    info->bootHappyTime = number(response, "boothappytime");
    const int count = number(response, "promote_infos_size");
    if (count == 0) {
        vv_adPromotions().clear();
        return;
    }
    readPromotions(response, count);
    info->save();
}
