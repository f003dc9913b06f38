// The native side of the bridge test: BridgeTest.run hands over the environment and the host, the
// suite runs in that call, and the host controls of java_host.h. A temporary writable folder holds the
// key-value store the rating memory writes, and the director is reset after the suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "Classes/vvos/android/AndroidPlatform.h"
#include "Classes/vvos/android/Jni.h"
#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"
#include "java_host.h"

namespace bridge_test {

namespace {

// State shared by every helper below, set at the start of BridgeTest.run before any test starts. A
// JNIEnv belongs to one thread and the host is a local reference of that call, so the helpers work
// only on that thread and only until run returns.
JNIEnv* g_env = nullptr;
jobject g_host = nullptr;

// The text of an ASCII Java string (the host's escape form is ASCII).
std::string asciiOf(jstring text) {
    // The call gives null when the VM cannot supply the characters, and building a std::string
    // from null is undefined, so that case becomes "". The characters are copied before they are
    // released.
    const char* chars = g_env->GetStringUTFChars(text, nullptr);
    std::string result = chars != nullptr ? chars : "";
    if (chars != nullptr) g_env->ReleaseStringUTFChars(text, chars);
    return result;
}

// A host method called over plain JNI with ASCII arguments; the result as text ("" for void).
std::string callHost(const char* method, const char* signature, std::vector<std::string> arguments) {
    jclass type = g_env->GetObjectClass(g_host);
    const jmethodID id = g_env->GetMethodID(type, method, signature);
    g_env->DeleteLocalRef(type);
    if (id == nullptr) {
        // A failed lookup leaves a NoSuchMethodError pending, and most JNI functions must not be
        // called while an exception is pending.
        g_env->ExceptionClear();
        ADD_FAILURE() << "the host has no method " << method << signature;
        return "";
    }
    // One element more than needed, so that data() points at a real element even for a method
    // without arguments.
    std::vector<jvalue> values(arguments.size() + 1);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        values[i].l = g_env->NewStringUTF(arguments[i].c_str());
    }
    std::string result;
    // The return type ends a JNI signature, so a last character V means void, while a String
    // result ends in a semicolon. The two need different call functions.
    if (std::string(signature).back() == 'V') {
        g_env->CallVoidMethodA(g_host, id, values.data());
    } else {
        auto text = static_cast<jstring>(g_env->CallObjectMethodA(g_host, id, values.data()));
        if (!g_env->ExceptionCheck() && text != nullptr) result = asciiOf(text);
        if (text != nullptr) g_env->DeleteLocalRef(text);
    }
    // Reported as a test failure and cleared here, so that an exception from a host control is not
    // mistaken for one from the bridge.
    if (g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
        g_env->ExceptionClear();
        ADD_FAILURE() << "the host's " << method << " threw";
    }
    // The whole suite runs inside one native call, so local references would otherwise pile up
    // until it returns.
    for (std::size_t i = 0; i < arguments.size(); ++i) g_env->DeleteLocalRef(values[i].l);
    return result;
}

// The writable folder for the suite, and the director's reset after it.
class BridgeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { engine::FileUtils::getInstance().setWritablePath(folder_.path().string() + "/"); }
    void TearDown() override {
        // The store and the director go while the writable path is still set. The folder itself is
        // a member and lasts as long as this environment.
        engine::KeyValueStore::destroyInstance();
        engine::Director::resetInstance();
        engine::FileUtils::getInstance().setWritablePath("");
    }

private:
    TempDirectory folder_;
};

}  // namespace

JNIEnv* env() {
    return g_env;
}

jobject host() {
    return g_host;
}

void setAnswer(const char* method, const std::string& escaped) {
    callHost("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", {method, escaped});
}

void throwOnce(const char* method) {
    callHost("throwOnce", "(Ljava/lang/String;)V", {method});
}

std::string takeCalls() {
    return callHost("takeCalls", "()Ljava/lang/String;", {});
}

std::string callNative(const char* name) {
    return callHost("callNative", "(Ljava/lang/String;)Ljava/lang/String;", {name});
}

std::string signatureOf(const char* method) {
    jclass type = g_env->GetObjectClass(g_host);
    // signatureOf is a static method of the host class, so it cannot go through callHost, which
    // looks up instance methods.
    const jmethodID id =
        g_env->GetStaticMethodID(type, "signatureOf", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring name = g_env->NewStringUTF(method);
    auto signature = static_cast<jstring>(g_env->CallStaticObjectMethod(type, id, name));
    std::string result;
    if (!g_env->ExceptionCheck() && signature != nullptr) result = asciiOf(signature);
    if (signature != nullptr) g_env->DeleteLocalRef(signature);
    g_env->DeleteLocalRef(name);
    g_env->DeleteLocalRef(type);
    return result;
}

void ensureInitialised() {
    if (vv_jniGetVVUtil() == nullptr) callNative("nativeInitOnGL");
    // Drops whatever initialisation or an earlier test recorded, so a test starts with an empty
    // call list.
    takeCalls();
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, which is why the class cannot be copied.
    vv_osSetLogSink([this](const wchar_t* text) { lines_.push_back(vv_wcharToUtf8(text)); });
}

LogCapture::~LogCapture() {
    // Runs before lines_ is destroyed, so the sink is replaced while the vector it writes to still
    // exists.
    vvandroid::installPlatformHooks();
}

std::string LogCapture::text() const {
    std::string joined;
    for (const std::string& line : lines_) joined += line;
    return joined;
}

}  // namespace bridge_test

extern "C" JNIEXPORT jint JNICALL Java_org_tilepop_vvos_BridgeTest_run(JNIEnv* env, jclass, jobject host,
                                                                       jobjectArray arguments) {
    bridge_test::g_env = env;
    bridge_test::g_host = host;
    // GoogleTest takes the first argument as the program name, so one is put ahead of those from
    // Java.
    std::vector<std::string> texts{"bridge_test"};
    for (jsize i = 0; i < env->GetArrayLength(arguments); ++i) {
        auto argument = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        const char* chars = env->GetStringUTFChars(argument, nullptr);
        texts.emplace_back(chars);
        env->ReleaseStringUTFChars(argument, chars);
        env->DeleteLocalRef(argument);
    }
    std::vector<char*> argv;
    // Pointers are taken only once texts is complete. Growing the vector moves its strings, and a
    // short string keeps its characters inside itself, so earlier pointers would dangle.
    for (std::string& text : texts) argv.push_back(text.data());
    int argc = static_cast<int>(argv.size());
    // Added after argc is counted, giving the usual argv with a null pointer at index argc.
    argv.push_back(nullptr);
    ::testing::InitGoogleTest(&argc, argv.data());
    ::testing::AddGlobalTestEnvironment(new bridge_test::BridgeEnvironment);
    return RUN_ALL_TESTS();
}
