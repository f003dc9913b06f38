// The Android build's answers to the platform functions (Classes/vvos/Platform.h): every query is an
// instance method of the Java helper VVUtil, called over JNI. The framework's log and message box are
// plugged in here too: vv_osLog writes the text as UTF-8 to the platform log (priority error, tag
// "VVVV") and vv_osMsgBox calls "doMsgBoxOnGL" with title and text.
//
// The helper's methods, their signatures and the functions that call them (the Java side must offer
// exactly these):
//   hasSDCard ()Z, getSDCardPath ()Ljava/lang/String;, isShowingCBGL ()Z, isShowingAdmobGL ()Z,
//   canShowCBGL ()Z, canShowAdmobGL ()Z, doShowCBGL ()V, doShowAdmobGL ()V,
//   doShareScreenGL (Ljava/lang/String;Ljava/lang/String;)V (text, picture path),
//   doMsgBoxOnGL (Ljava/lang/String;Ljava/lang/String;)V (title, text),
//   and ()Ljava/lang/String; for getAppID, getDeviceID, getAppVersionName, getAppTitle, getAndroidOSType,
//   getAndroidOSVersion, getAndroidModelType, getExeFile, getLocaleWeekDay, getLanguage, getCountry,
//   getTimezoneInMinute, getLocaleDate, getLocaleTime, getManufacturer.
// Engine thread only.
#pragma once

#include "Classes/vvos/Platform.h"

namespace vvandroid {

// Makes vv_osLog and vv_osMsgBox reach the platform log and the helper; the library does it when the
// VM loads it (JNI_OnLoad).
void installPlatformHooks();

}  // namespace vvandroid
