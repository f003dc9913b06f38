// The JNI core: stored VM and helper reference, method lookup, one checked call path for the void,
// boolean and string calls, and the string conversions (UTF-8 through java.lang.String's own decoder).
#include "Classes/vvos/android/Jni.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"
#include "framework/util/TextEncoding.h"

namespace {

// Null until vv_jniSetJavaVM runs. vv_jniGetJniEnv reads it for each environment it hands out, so
// nothing here caches a JNIEnv, which is valid for one thread only.
JavaVM* g_vm = nullptr;
// Global because the object handed to a native method is a local reference that dies when that
// native returns, while the calls come later.
jobject g_vvutil = nullptr;  // a global reference

enum class Returns { Void, Boolean, String };

// GBK "出错" and "jni出错"
constexpr const char* kErrorTitle = "\xB3\xF6\xB4\xED";
constexpr const char* kErrorText = "jni\xB3\xF6\xB4\xED";

// The environment for a use of the helper, or null with the refusal logged.
JNIEnv* envFor(const char* name) {
    // vv_jniGetJniEnv gives null both without a VM and on an unattached thread; testing the VM
    // first lets the log tell the two apart.
    if (g_vm == nullptr) {
        __VVUTF8LOG2("JNI: VVUtil.%s refused: nativeInitOnGL has not run\n", name);
        return nullptr;
    }
    JNIEnv* env = vv_jniGetJniEnv();
    if (env == nullptr) __VVUTF8LOG2("JNI: VVUtil.%s refused: this thread is not attached to the VM\n", name);
    return env;
}

// The Java string's UTF-16 units, one per wide character.
std::wstring unitsOf(JNIEnv* env, jstring text) {
    if (text == nullptr || env == nullptr) return {};
    // Counts UTF-16 units, not characters: one character outside the Basic Multilingual Plane
    // counts as 2 and fills two wide characters.
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    return std::wstring(units.begin(), units.end());
}

// Clears the pending exception and describes it ("java.lang.NoSuchMethodError: ...").
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    // The exception is taken first and cleared second, because JNI forbids calls such as
    // GetMethodID and CallObjectMethod while one is pending. The local reference in thrown stays
    // valid after the clear.
    env->ExceptionClear();
    if (thrown == nullptr) return "an exception";
    std::string text = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (toString != nullptr) {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && description != nullptr) {
            text = vv_wcharToUtf8(unitsOf(env, description));
        }
        if (description != nullptr) env->DeleteLocalRef(description);
    }
    // Also covers a failed lookup of toString, which leaves its own exception pending. On return
    // the environment is ready for further JNI calls.
    env->ExceptionClear();  // toString itself may have thrown
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return text;
}

bool isPlain(const JAVA_SIG& sig, int type) {
    return sig.type == type && sig.dims == 0;
}

// Ties the declared result type to the Call...MethodA variant that invoke will use. An array never
// fits, since isPlain wants dims 0.
bool resultFits(const JAVA_SIG& sig, Returns returns) {
    switch (returns) {
        case Returns::Void:
            return isPlain(sig, JAVA_SIG::kVoid);
        case Returns::Boolean:
            return isPlain(sig, JAVA_SIG::kBoolean);
        case Returns::String:
            return isPlain(sig, JAVA_SIG::kObject) && sig.className != nullptr &&
                   std::string(sig.className) == "java.lang.String";
    }
    return false;
}

// A parameter is passed when its type is int (without array) or an object or array and the argument
// is of that kind.
bool parameterFits(const JAVA_SIG& sig, const VVJniArg& arg) {
    // An array counts as an object whatever its element type: kInt with dims 1 needs an object
    // argument, and a plain kInt needs an int.
    const bool isObject = sig.type == JAVA_SIG::kObject || sig.dims > 0;
    if (isObject) return arg.kind() == JAVA_SIG::kObject;
    return sig.type == JAVA_SIG::kInt && arg.kind() == JAVA_SIG::kInt;
}

// Compares signature, arguments and expected result before JNI is touched, since JNI itself does
// not check arguments against the method. For two string parameters and a void result, sigs holds
// 3 entries and args must hold 2.
bool callFits(const char* name, const std::vector<JAVA_SIG>& sigs, const std::vector<VVJniArg>& args,
              Returns returns) {
    const char* problem = nullptr;
    // The empty test must stay first: it guards back() here and keeps size() - 1 in the next
    // branch from wrapping around at 0.
    if (sigs.empty() || !resultFits(sigs.back(), returns)) {
        problem = "the result type does not fit the call";
    } else if (args.size() != sigs.size() - 1) {
        problem = "the arguments do not match the parameters in number";
    } else {
        std::size_t i = 0;
        for (const VVJniArg& arg : args) {
            if (!parameterFits(sigs[i++], arg)) problem = "a parameter of this type cannot be passed";
        }
    }
    if (problem == nullptr) return true;
    __VVUTF8LOG2("JNI: VVUtil.%s not called: %s\n", name, problem);
    vv_msgBox(kErrorTitle, "%s", kErrorText);
    return false;
}

// The one path all three call functions take: check the types, find the method, pack the
// arguments, call, then look for an exception. No value means refused, not found or thrown; a Java
// method that returned null still gives a value, whose l is null.
std::optional<jvalue> invoke(const char* name, const std::vector<JAVA_SIG>& sigs,
                             const std::vector<VVJniArg>& args, Returns returns) {
    if (!callFits(name, sigs, args, returns)) return std::nullopt;
    const jmethodID method = vv_jniGetVVUtilMethod(name, sigs);
    if (method == nullptr) return std::nullopt;
    // Not null here: the lookup above has already refused a missing VM, an unattached thread and
    // an unset helper.
    JNIEnv* env = vv_jniGetJniEnv();
    // At least one element, so that data() points at real storage even for a method without
    // parameters.
    std::vector<jvalue> values(std::max<std::size_t>(args.size(), 1));
    std::size_t i = 0;
    for (const VVJniArg& arg : args) values[i++] = arg.value();
    // A union, so the reader must use the member that matches returns: z for Boolean, l for
    // String, none for Void.
    jvalue result{};
    switch (returns) {
        case Returns::Void:
            env->CallVoidMethodA(g_vvutil, method, values.data());
            break;
        case Returns::Boolean:
            result.z = env->CallBooleanMethodA(g_vvutil, method, values.data());
            break;
        case Returns::String:
            result.l = env->CallObjectMethodA(g_vvutil, method, values.data());
            break;
    }
    // Checked before the result is used, because a call that threw has no meaningful result and
    // the pending exception would break the next JNI call.
    if (env->ExceptionCheck()) {
        __VVUTF8LOG2("JNI: VVUtil.%s threw %s\n", name, takeException(env).c_str());
        return std::nullopt;
    }
    return result;
}

}  // namespace

void vv_jniSetJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* vv_jniGetJavaVM() {
    return g_vm;
}

JNIEnv* vv_jniGetJniEnv() {
    if (g_vm == nullptr) return nullptr;
    void* env = nullptr;
    // GetEnv only looks the thread up and does not attach it, so a thread unknown to the VM gets
    // null here.
    if (g_vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

void vv_jniSetVVUtil(jobject object) {
    // Needs the VM already stored, which is why nativeInitOnGL calls vv_jniSetJavaVM first.
    JNIEnv* env = vv_jniGetJniEnv();
    if (env == nullptr) {
        __VVUTF8LOG2("JNI: vv_jniSetVVUtil: no VM on this thread to hold the reference\n");
        return;
    }
    // A repeated initialisation releases the earlier helper; otherwise its global reference would
    // keep that Java object alive.
    if (g_vvutil != nullptr) env->DeleteGlobalRef(g_vvutil);
    g_vvutil = object != nullptr ? env->NewGlobalRef(object) : nullptr;
}

jobject vv_jniGetVVUtil() {
    return g_vvutil;
}

jmethodID vv_jniGetVVUtilMethod(const char* name, const std::vector<JAVA_SIG>& sigs) {
    JNIEnv* env = envFor(name);
    if (env == nullptr) return nullptr;
    if (g_vvutil == nullptr) {
        __VVUTF8LOG2("JNI: VVUtil.%s refused: no VVUtil object (nativeInitOnGL has not run)\n", name);
        return nullptr;
    }
    const std::string signature = vv_jniGetSig(sigs);
    jclass type = env->GetObjectClass(g_vvutil);
    const jmethodID method = env->GetMethodID(type, name, signature.c_str());
    // The method ID stays usable without this reference, because the helper object held in
    // g_vvutil keeps its class loaded.
    env->DeleteLocalRef(type);
    // A failed lookup leaves a NoSuchMethodError pending; takeException clears it as well as
    // describing it for the log.
    if (method == nullptr) {
        __VVUTF8LOG2("JNI: VVUtil has no method %s%s: %s\n", name, signature.c_str(),
                     takeException(env).c_str());
    }
    return method;
}

std::string vv_jniGetString(jstring text) {
    return vv_wcharToUtf8(vv_jniGetWideString(text));
}

std::wstring vv_jniGetWideString(jstring text) {
    return unitsOf(vv_jniGetJniEnv(), text);
}

jstring vv_jniGetStringUTF8(const std::string& text) {
    return vvjni::newStringUTF8(vv_jniGetJniEnv(), text);
}

jstring vv_jniGetString(const std::wstring& text) {
    return vv_jniGetStringUTF8(vv_wcharToUtf8(text));
}

jstring vv_jniGetStringGBK(const std::string& text) {
    return vv_jniGetStringUTF8(vv_gbkToUtf8(text));
}

namespace vvjni {

jstring newStringUTF8(JNIEnv* env, const std::string& text) {
    if (env == nullptr) return nullptr;  // the call it is made for reports the refusal
    // jsize is a signed 32-bit type, so a larger size would not survive the casts below.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        __VVUTF8LOG2("JNI: a text of %zu bytes is too long for a Java string\n", text.size());
        return nullptr;
    }
    // new String(bytes, "UTF-8"): the JVM decodes real UTF-8 (JNI's NewStringUTF takes modified UTF-8,
    // which writes characters outside the BMP differently) and replaces malformed bytes with U+FFFD.
    jclass stringClass = env->FindClass("java/lang/String");
    // Each step runs only if the one before succeeded, because a failure leaves an exception
    // pending. A failure anywhere skips the rest and arrives at the single ExceptionCheck below
    // with result still null.
    const jmethodID fromBytes =
        stringClass != nullptr ? env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V") : nullptr;
    jbyteArray bytes = fromBytes != nullptr ? env->NewByteArray(static_cast<jsize>(text.size())) : nullptr;
    // NewStringUTF is fine for the charset name: plain ASCII is the same in modified and in real
    // UTF-8.
    jstring charset = bytes != nullptr ? env->NewStringUTF("UTF-8") : nullptr;
    jstring result = nullptr;
    if (charset != nullptr) {
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                                reinterpret_cast<const jbyte*>(text.data()));
        result = static_cast<jstring>(env->NewObject(stringClass, fromBytes, bytes, charset));
    }
    if (env->ExceptionCheck()) {
        __VVUTF8LOG2("JNI: no Java string of %zu bytes: %s\n", text.size(), takeException(env).c_str());
        result = nullptr;
    }
    // Released at once, not left to the end of the native call, as the table of local references
    // is limited and one native call may make many strings.
    if (charset != nullptr) env->DeleteLocalRef(charset);
    if (bytes != nullptr) env->DeleteLocalRef(bytes);
    if (stringClass != nullptr) env->DeleteLocalRef(stringClass);
    return result;
}

void callVoid(const char* name, const std::vector<JAVA_SIG>& sigs, const std::vector<VVJniArg>& args) {
    invoke(name, sigs, args, Returns::Void);
}

bool callBool(const char* name, const std::vector<JAVA_SIG>& sigs, const std::vector<VVJniArg>& args) {
    const std::optional<jvalue> result = invoke(name, sigs, args, Returns::Boolean);
    // A refused or failed call and a Java false look the same to the caller.
    return result && result->z == JNI_TRUE;
}

jstring callString(const char* name, const std::vector<JAVA_SIG>& sigs, const std::vector<VVJniArg>& args) {
    const std::optional<jvalue> result = invoke(name, sigs, args, Returns::String);
    // Ownership of the local reference passes to the caller; LocalString in JavaCalls.cpp and the
    // string template in Jni.h delete it.
    return result ? static_cast<jstring>(result->l) : nullptr;
}

}  // namespace vvjni
