// The JNI core of the bridge: the Java VM and the global reference to the Java helper object of class
// VVUtil (both set by the native nativeInitOnGL), the calling thread's JNI environment, method lookup on
// the helper's class, void and string calls of its instance methods, and the string conversions.
//
// Every call is refused cleanly, with a logged line and the type's empty value, before nativeInitOnGL
// has run and on a thread the VM does not know. A method that the helper's class lacks (a wrong name or
// signature) and a Java method that throws leave no pending exception behind: the exception is cleared
// and logged, and the call gives the empty value. Arguments are passed at their real width: an int as
// jint, an object (a Java string, say) as jobject; any other parameter type, a missing or surplus
// argument, or a result type that does not fit the call, is a programming error shown in the message box
// "出错" / "jni出错", and the method is not called.
//
// Java strings are made from and read into real UTF-8 (not JNI's modified UTF-8), so characters outside
// the Basic Multilingual Plane survive both ways; the Java strings these functions return are local
// references that the caller deletes. Engine thread only: the stored VM and object are plain globals.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "Classes/vvos/android/JavaSig.h"

// [SECTION] VM, helper object, environment
void vv_jniSetJavaVM(JavaVM* vm);
JavaVM* vv_jniGetJavaVM();
// The calling thread's environment; null without a VM or on a thread the VM does not know.
JNIEnv* vv_jniGetJniEnv();
// Stores a new global reference to the object (null clears it), releasing the previous one.
void vv_jniSetVVUtil(jobject object);
jobject vv_jniGetVVUtil();
// The instance method `name` with the signature of sigs on the helper's class; null (logged) when the
// class has none or the helper is not set.
jmethodID vv_jniGetVVUtilMethod(const char* name, const std::vector<JAVA_SIG>& sigs);

// [SECTION] Strings
std::string vv_jniGetString(jstring text);  // "" for null
jstring vv_jniGetStringUTF8(const std::string& text);
jstring vv_jniGetString(const std::wstring& text);
jstring vv_jniGetStringGBK(const std::string& text);
// The Java string's UTF-16 units as wide text, surrogate pairs kept; "" for null.
std::wstring vv_jniGetWideString(jstring text);

// [SECTION] Calls
// One argument of a call: an int, or an object reference (null included). Other types do not compile.
class VVJniArg {
public:
    VVJniArg(jint value) : kind_(JAVA_SIG::kInt) { value_.i = value; }
    VVJniArg(jobject value) : kind_(JAVA_SIG::kObject) { value_.l = value; }
    VVJniArg(std::nullptr_t) : VVJniArg(jobject{nullptr}) {}
    template <typename T>
    requires(!std::is_same_v<T, jint> && !std::is_convertible_v<T, jobject>) VVJniArg(T)
    = delete;

    int kind() const { return kind_; }
    jvalue value() const { return value_; }

private:
    int kind_;
    jvalue value_{};
};

namespace vvjni {
// vv_jniGetStringUTF8 in a given environment (a native's own, which works before nativeInitOnGL too).
jstring newStringUTF8(JNIEnv* env, const std::string& text);
// The calls behind the templates below and the string-argument calls of JavaCalls.h.
void callVoid(const char* name, const std::vector<JAVA_SIG>& sigs, const std::vector<VVJniArg>& args);
bool callBool(const char* name, const std::vector<JAVA_SIG>& sigs, const std::vector<VVJniArg>& args);
// A local reference to the result (the caller deletes it); null when refused, failed or null.
jstring callString(const char* name, const std::vector<JAVA_SIG>& sigs, const std::vector<VVJniArg>& args);
}  // namespace vvjni

// Calls a void instance method of the helper: vv_jniCallVVUtilVoidMethod("doMsgBoxOnGL",
// {JAVA_SIG::STRING_SIG, JAVA_SIG::STRING_SIG, {JAVA_SIG::kVoid}}, title, text).
template <typename... Args>
void vv_jniCallVVUtilVoidMethod(const char* name, const std::vector<JAVA_SIG>& sigs, Args... args) {
    vvjni::callVoid(name, sigs, {VVJniArg(args)...});
}

// The same for a method returning a Java string; the result as UTF-8, "" when refused, failed or null.
template <typename... Args>
std::string vv_jniCallVVUtilStringMethod(const char* name, const std::vector<JAVA_SIG>& sigs, Args... args) {
    jstring result = vvjni::callString(name, sigs, {VVJniArg(args)...});
    std::string text = vv_jniGetString(result);
    if (result != nullptr) vv_jniGetJniEnv()->DeleteLocalRef(result);
    return text;
}
