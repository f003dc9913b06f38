// The heartbeat: the app's and device's identity, locale and framework version posted to the
// heartbeat address of the online settings (OnlineSettings.h), and its answer turned into the ad
// settings and promotions (AdInfo.h), or into a halt order that closes the app a few seconds later.
// With no address set nothing is sent. An https address is required, except plain http to the loopback
// host (127.0.0.1, localhost, [::1]). Depends on the platform's queries, VVHttpClient and the scheduler.
// Engine thread only.
#pragma once

#include <functional>
#include <string>

#include "framework/core/VVHttpClient.h"

// The heartbeat fields, every value GBK.
VVHttpFields vv_httpHeartBeatFields();
// Posts the fields to the heartbeat address; nothing when none is set or it is refused (logged).
void vv_httpSendHeartBeat();
// The heartbeat's completion.
void send_heart_beat_callback(const std::string& tag, const std::string& url, bool succeeded, long code,
                              float elapsed, const VVHttpFields& request, const VVHttpFields& response);

// The scheduler key of a pending halt, and the response key and "false" value of the order (both the
// plain text passed three times through Base64 scramble form 1).
inline constexpr const char* kHaltScheduleKey = "__halt_s__";
std::string vv_httpHaltKey();
std::string vv_httpHaltFalse();
// Run right before a halt ends the main loop (the game saves its record there); the key-value store is
// flushed after it.
void vv_httpSetBeforeHalt(std::function<void()> beforeHalt);
