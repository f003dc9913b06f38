// The ad slots: at each slot at most one thing is shown, within the heartbeat's settings (AdInfo.h):
// the rating offer (once per run), an AdMob or Chartboost interstitial, or a promotion dialog. The slot
// also re-sends the heartbeat every 6 hours, the promotion check every 5 minutes without promotions or
// every hour with some. Times are seconds on the scheduler's clock (vv_timeNowSec unless replaced).
// Engine thread only.
#pragma once

#include <functional>

// One ad slot; the switches allow the rating offer, AdMob, Chartboost and a promotion.
void vv_adShowAdEx(bool rate, bool admob, bool chartboost, bool promote);
// vv_adShowAdEx(true, true, true, true).
void vv_adShowAd();
// True while neither interstitial is on screen.
bool vv_canShowAd();
// Whether a promotion can be shown; re-sends the heartbeat when due.
bool vv_osCanShowPromote();
// Shows one promotion not shown in this round (vv_osConfirmURL); a new round when all were.
void vv_osShowPromote();

// The scheduler's clock; an empty function restores vv_timeNowSec. For tests that set the time.
void vv_adSetClock(std::function<double()> clock);
// Forgets the scheduler's times and the rating offer, as at launch.
void vv_adResetTiming();
