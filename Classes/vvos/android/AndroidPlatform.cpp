// The platform answers over JNI, and the share: the snapshot saved as "_screen_.jpg" on the SD card,
// then handed with the text to the helper.
#include "Classes/vvos/android/AndroidPlatform.h"

#include "Classes/vvos/Snapshot.h"
#include "Classes/vvos/android/AndroidLog.h"
#include "Classes/vvos/android/JavaCalls.h"
#include "Classes/vvos/android/Jni.h"
#include "framework/util/Log.h"
#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"

namespace {

// Answers the platform queries by calling the Java helper's methods by name, and brings texts to
// the encoding each call needs. Identity and locale queries return the helper's wide string as it
// comes; state and ad calls go through the vv_callJava wrappers. Calls that pass Java strings
// directly use callWithTwoStrings, which also releases them. installPlatformHooks connects the
// framework's log and message box to this platform.
const std::vector<JAVA_SIG> kTwoStringsVoid{JAVA_SIG::STRING_SIG, JAVA_SIG::STRING_SIG, {JAVA_SIG::kVoid}};

// Calls a (String, String)V method with two fresh Java strings, released afterwards.
void callWithTwoStrings(const char* name, jstring first, jstring second) {
    // The strings must follow the order of the signature, since the Java method tells them apart
    // only by position.
    vv_jniCallVVUtilVoidMethod(name, kTwoStringsVoid, first, second);
    JNIEnv* env = vv_jniGetJniEnv();
    // Local references otherwise last until native code returns to Java, and a long-running native
    // thread could fill the limited reference table. A null string has nothing to release.
    if (first != nullptr) env->DeleteLocalRef(first);
    if (second != nullptr) env->DeleteLocalRef(second);
}

}  // namespace

std::wstring vv_platform_get_app_id() {
    return vv_androidCallVVUtilStringMethod("getAppID");
}

std::wstring vv_platform_get_device_id() {
    return vv_androidCallVVUtilStringMethod("getDeviceID");
}

std::wstring vv_platform_get_app_version() {
    return vv_androidCallVVUtilStringMethod("getAppVersionName");
}

std::wstring vv_platform_get_app_title() {
    return vv_androidCallVVUtilStringMethod("getAppTitle");
}

std::wstring vv_platform_get_os_type() {
    return vv_androidCallVVUtilStringMethod("getAndroidOSType");
}

std::wstring vv_platform_get_os_version() {
    return vv_androidCallVVUtilStringMethod("getAndroidOSVersion");
}

std::wstring vv_platform_get_device_model() {
    return vv_androidCallVVUtilStringMethod("getAndroidModelType");
}

std::wstring vv_platform_get_device_manufacturer() {
    return vv_androidCallVVUtilStringMethod("getManufacturer");
}

std::wstring vv_platform_get_exe_file() {
    return vv_androidCallVVUtilStringMethod("getExeFile");
}

std::wstring vv_platform_get_lang() {
    return vv_androidCallVVUtilStringMethod("getLanguage");
}

std::wstring vv_platform_get_country() {
    return vv_androidCallVVUtilStringMethod("getCountry");
}

std::wstring vv_platform_get_timezone_minute() {
    return vv_androidCallVVUtilStringMethod("getTimezoneInMinute");
}

std::wstring vv_platform_get_localedate() {
    return vv_androidCallVVUtilStringMethod("getLocaleDate");
}

std::wstring vv_platform_get_localetime() {
    return vv_androidCallVVUtilStringMethod("getLocaleTime");
}

std::wstring vv_platform_get_localeweekday() {
    return vv_androidCallVVUtilStringMethod("getLocaleWeekDay");
}

bool vv_androidHasSDCard() {
    return vv_callJavaBool("hasSDCard", {});
}

std::string vv_androidGetSDCard() {
    // The path is used as UTF-8, as vv_osShareScreen does when it appends the file name and builds
    // the Java string.
    return vv_callJavaString("getSDCardPath", {});
}

bool vv_osHasAdNetworks() {
    // True even when no ad is ready; readiness is asked per network through vv_osCanShowCB and
    // vv_osCanShowAdmob.
    return true;
}

bool vv_osIsShowingChartboost() {
    return vv_callJavaBool("isShowingCBGL", {});
}

bool vv_osIsShowingAdmob() {
    return vv_callJavaBool("isShowingAdmobGL", {});
}

bool vv_osCanShowCB() {
    return vv_callJavaBool("canShowCBGL", {});
}

bool vv_osCanShowAdmob() {
    return vv_callJavaBool("canShowAdmobGL", {});
}

void vv_osShowCB() {
    vv_callJavaVoid("doShowCBGL", {});
}

void vv_osShowAdmob() {
    vv_callJavaVoid("doShowAdmobGL", {});
}

void vv_osShareScreen(const std::string& text) {
    // Checked first because the picture's path is built from the card's folder.
    if (!vv_androidHasSDCard()) {
        vv_osMsgBox(L"Need SDCard", L"Need SDCard");
        return;
    }
    // The name is fixed, so each share overwrites the last picture: a card at "/sdcard" gives
    // "/sdcard/_screen_.jpg".
    const std::string path = vv_androidGetSDCard() + "/_screen_.jpg";
    // Sharing a picture that was not written would share an old one, or nothing.
    if (!vv_imageSaveToFile(vv_snapShootImage(false), path)) {
        __VVUTF8LOG2("vv_osShareScreen: the screenshot could not be saved as %s; nothing shared\n",
                     path.c_str());
        return;
    }
    // The two strings differ in encoding: the share text is GBK, the path UTF-8.
    // callWithTwoStrings takes over both references, so they must not be used afterwards.
    callWithTwoStrings("doShareScreenGL", vv_jniGetStringGBK(text), vv_jniGetStringUTF8(path));
}

void vv_osRate(const std::string& name, const std::string& url) {
    callWithTwoStrings("doRateOnGL", vv_jniGetStringGBK(name), vv_jniGetStringGBK(url));
}

void vv_osConfirmURL(const std::string& title, const std::string& text, const std::string& url,
                     const std::string& yes, const std::string& no) {
    // The order is title, text, link, yes, no; swapping the last two would put the captions on the
    // wrong buttons.
    vv_callJavaVoid("doConfirmURLOnGL", {vv_gbkToWchar(title), vv_gbkToWchar(text), vv_gbkToWchar(url),
                                         vv_gbkToWchar(yes), vv_gbkToWchar(no)});
}

void vv_osShowLink(const std::string& url) {
    // The link is read as UTF-8, as the brand tables keep it, unlike the GBK link of
    // vv_osConfirmURL. The privacy page uses this same Java method.
    vv_callJavaVoid("doShowMoreAppsGL", {vv_utf8ToWchar(url)});
}

namespace vvandroid {

void installPlatformHooks() {
    vv_osSetLogSink([](const wchar_t* text) {
        // The text goes in as an argument to "%s", so a percent sign in a message is not read as a
        // format. Each line gets the Error priority and starts with "E/VVVV: ".
        logPrint(LogPriority::Error, "VVVV", "%s", vv_wcharToUtf8(text).c_str());
    });
    vv_osSetMsgBoxHook([](const std::wstring& title, const std::wstring& text) {
        // Title and text are already wide, so no GBK step is needed here.
        callWithTwoStrings("doMsgBoxOnGL", vv_jniGetString(title), vv_jniGetString(text));
    });
}

}  // namespace vvandroid
