// Plugs the online side into the framework's start-up: vv_init then sends the heartbeat, and each return
// to the foreground runs the ad slot vv_adShowAdEx(false, true, true, true). Also hands over the game's
// vv_callback and what must happen before a halt order closes the app. Call before vv_init.
// Engine thread only.
#pragma once

#include <functional>

void vv_onlineInstall(std::function<void()> gameCallback, std::function<void()> beforeHalt);
