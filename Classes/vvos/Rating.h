// The rating prompt's memory of a refusal, per app version: a bool in the engine's key-value store
// under the version name (UTF-8) followed by "NeverRate", so a new version may ask again. The Java side
// sets it through the native doNeverRateGL. Engine thread only.
#pragma once

// True unless the player refused the rating for this version.
bool vv_isNeedRate();
// Offers the rating with the game's name and store link (AppIdentity.h), through vv_osRate.
void vv_osShowRate();
// Remembers the refusal for this version and flushes the store.
void vv_setNeverRate();
