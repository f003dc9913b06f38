// The library's native entry points that the Java helper calls, named by JNI's rule for the helper's
// class, org.tilepop.vvos.VVUtil (the Java package is this build's choice; a Java side in another
// package renames VV_NATIVE's prefix). JNI_OnLoad plugs the platform log and message box in as soon as
// the VM loads the library; nothing calls into Java before nativeInitOnGL has stored the VM and the
// helper. The three advertising ids are kept scrambled (AppIdentity.h) and unscrambled only here, on
// their way out. All of them run on the thread the Java side calls from: the engine's thread.
#include <jni.h>

#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/Rating.h"
#include "Classes/vvos/android/AndroidPlatform.h"
#include "Classes/vvos/android/Jni.h"
#include "engine/director/Director.h"
#include "framework/core/Base64.h"

#define VV_NATIVE(type, name) JNIEXPORT type JNICALL Java_org_tilepop_vvos_VVUtil_##name

namespace {

jstring unscrambled(JNIEnv* env, const std::string& scrambled) {
    return vvjni::newStringUTF8(env, vv_base64DecodeString(scrambled));
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    vvandroid::installPlatformHooks();
    return JNI_VERSION_1_6;
}

VV_NATIVE(void, nativeInitOnGL)(JNIEnv* env, jobject self) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) return;
    vv_jniSetJavaVM(vm);
    vv_jniSetVVUtil(self);
}

VV_NATIVE(void, nativePauseOnGL)(JNIEnv*, jobject) {
    engine::Director::getInstance()->pause();
}

VV_NATIVE(void, nativeResumeOnGL)(JNIEnv*, jobject) {
    engine::Director::getInstance()->resume();
}

VV_NATIVE(jstring, nativeGetCBAppIDOnUI)(JNIEnv* env, jobject) {
    return unscrambled(env, vv_get_cb_key());
}

VV_NATIVE(jstring, nativeGetCBAppSignatureOnUI)(JNIEnv* env, jobject) {
    return unscrambled(env, vv_get_cb_sign());
}

VV_NATIVE(jstring, nativeGetAdmobIDUI)(JNIEnv* env, jobject) {
    return unscrambled(env, vv_get_admob_key());
}

VV_NATIVE(void, doNeverRateGL)(JNIEnv*, jobject) {
    vv_setNeverRate();
}

}  // extern "C"
