// The ad slot's gates and choices (AdScheduler.h).
#include "Classes/vvos/AdScheduler.h"

#include "Classes/vvos/AdInfo.h"
#include "Classes/vvos/Heartbeat.h"
#include "Classes/vvos/Platform.h"
#include "Classes/vvos/Rating.h"
#include "framework/core/VVRand.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

namespace {

// Decides what one ad slot may show and when the heartbeat is sent again. vv_adShowAdEx runs the
// gates in order: the heartbeat, the server's switch, the waiting times, then the rating offer, an
// interstitial or a promotion. Its times and the rating flag sit in one static Timing, which the
// promotion check shares, and all of them are read through now(), so a replaced clock moves every
// gate together.
constexpr double kUnset = -9999;
constexpr double kHeartBeatEvery = 21600;  // 6 hours

struct Timing {
    double adHeartBeat = kUnset, promoteHeartBeat = kUnset, lastSlot = kUnset, firstCall = kUnset;
    bool rateOffered = false;
};

Timing& timing() {
    static Timing state;
    return state;
}

std::function<double()>& clock() {
    static std::function<double()> function;
    return function;
}

double now() {
    return clock() ? clock()() : vv_timeNowSec();
}

// The ad choices draw from their own generator, seeded from the clock at each choice: reseeding the
// game's generator would break a seeded game's replay.
int drawBetween(int a, int b) {
    static VVRand generator;
    generator.seedNow();
    return generator.randInt(a, b);
}

std::string ownAppId() {
    return vv_wcharToGbk(vv_platform_get_app_id());
}

}  // namespace

void vv_adSetClock(std::function<double()> function) {
    // Times already recorded stay on the old clock's scale. After a switch from 100000 back to 0
    // the differences are negative and the slots stay shut, so a clock change needs
    // vv_adResetTiming as well.
    clock() = std::move(function);
}

void vv_adResetTiming() {
    timing() = Timing{};
}

bool vv_canShowAd() {
    return !vv_osIsShowingChartboost() && !vv_osIsShowingAdmob();
}

void vv_adShowAd() {
    vv_adShowAdEx(true, true, true, true);
}

void vv_adShowAdEx(bool rate, bool admob, bool chartboost, bool promote) {
    Timing& state = timing();
    const double at = now();
    // The first call only starts the period. This block stands before the serverAd gate so that
    // the heartbeat goes on while ads are switched off.
    if (state.adHeartBeat < 0) {
        state.adHeartBeat = at;
    } else if (at - state.adHeartBeat > kHeartBeatEvery) {
        state.adHeartBeat = at;
        vv_httpSendHeartBeat();
    }
    // Both waits start at the first slot call, not at process start. With bootHappyTime 60,
    // secBetweenAd 90 and a first call at 1000, a call at 1050 or 1080 is turned away and one at
    // 1090 passes.
    if (state.lastSlot <= 0) state.firstCall = state.lastSlot = at;
    const VV_AD_INFO* info = VV_AD_INFO::getInstance();
    if (!info->serverAd) return;
    if (at - state.firstCall < info->bootHappyTime) return;
    if (at - state.lastSlot < info->secBetweenAd) return;
    // The slot is used up here, before anything is chosen, so one that finds nothing to show still
    // starts a new wait.
    state.lastSlot = at;
    if (rate && !state.rateOffered) {
        // Set before vv_isNeedRate is asked, so the question comes up once per run even when the
        // answer is no.
        state.rateOffered = true;
        if (vv_isNeedRate()) {
            vv_osShowRate();
            return;
        }
    }
    if (vv_osIsShowingAdmob() || vv_osIsShowingChartboost()) return;
    if (admob || chartboost) {
        // A draw of 1 tries Chartboost first; otherwise AdMob goes first and Chartboost is the
        // fallback.
        const int r = drawBetween(0, 1);
        if (r == 1 && chartboost && vv_osCanShowCB()) return vv_osShowCB();
        if (admob && vv_osCanShowAdmob()) return vv_osShowAdmob();
        if (chartboost && vv_osCanShowCB()) return vv_osShowCB();
    }
    if (promote && vv_osCanShowPromote()) vv_osShowPromote();
}

bool vv_osCanShowPromote() {
    const std::vector<VVManagerInfo>& promotions = vv_adPromotions();
    const std::size_t k = promotions.size();
    bool result = false;
    if (VV_AD_INFO::getInstance()->serverAd) {
        // A single promotion must be for another app. With two or more the ids are not compared
        // here; vv_osShowPromote leaves out the app's own.
        result = k >= 2 || (k == 1 && promotions.front().appid != ownAppId());
    }
    Timing& state = timing();
    const double at = now();
    if (state.promoteHeartBeat == kUnset) state.promoteHeartBeat = at;
    if (at > state.promoteHeartBeat + (k == 0 ? 5 : 60) * 60.0) {
        state.promoteHeartBeat = at;
        vv_httpSendHeartBeat();
    }
    return result;
}

void vv_osShowPromote() {
    if (!VV_AD_INFO::getInstance()->serverAd) return;
    std::vector<VVManagerInfo>& promotions = vv_adPromotions();
    const std::string own = ownAppId();
    auto eligible = [&] {
        std::vector<VVManagerInfo*> list;
        for (VVManagerInfo& info : promotions) {
            if (info.appid != own && !info.shown) list.push_back(&info);
        }
        return list;
    };
    std::vector<VVManagerInfo*> list = eligible();
    // Everything eligible was shown, so the marks are cleared and a new round starts. If the list
    // is still empty, only the app's own promotions exist, or none.
    if (list.empty()) {
        for (VVManagerInfo& info : promotions) info.shown = false;
        list = eligible();
        if (list.empty()) return;
    }
    VVManagerInfo& chosen =
        *list[static_cast<std::size_t>(drawBetween(0, static_cast<int>(list.size()) - 1))];
    chosen.shown = true;
    vv_osConfirmURL(chosen.title, chosen.text, chosen.url, chosen.yesbtn, chosen.nobtn);
}
