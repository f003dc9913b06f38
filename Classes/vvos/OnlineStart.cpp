// The online side's start-up wiring (OnlineStart.h).
#include "Classes/vvos/OnlineStart.h"

#include "Classes/vvos/AdScheduler.h"
#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/Heartbeat.h"
#include "framework/core/Startup.h"

// Moves the two callbacks on, then registers the heartbeat sender and a wrapper that fixes the ad
// slot's four flags, as the hook passes no arguments.
void vv_onlineInstall(std::function<void()> gameCallback, std::function<void()> beforeHalt) {
    vv_setGameCallback(std::move(gameCallback));
    vv_httpSetBeforeHalt(std::move(beforeHalt));
    vv_initSetOnlineServices(vv_httpSendHeartBeat, [] { vv_adShowAdEx(false, true, true, true); });
}
