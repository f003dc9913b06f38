// The text-argument calls: Java strings made for the arguments, released after the call.
#include "Classes/vvos/android/JavaCalls.h"

#include "Classes/vvos/android/Jni.h"

namespace {

// The signature (String x n)result and the arguments as Java strings (local references).
struct TextArguments {
    // Builds three parallel lists for one call, with sigs always one entry longer than args
    // because the result type comes last. Two texts and kVoid give three sigs and two args, the
    // counts that callFits in Jni.cpp compares.
    TextArguments(const std::vector<std::wstring>& texts, int resultType) {
        for (const std::wstring& text : texts) {
            sigs.push_back(JAVA_SIG::STRING_SIG);
            jstring string = vv_jniGetString(text);
            strings.push_back(string);
            // A string that could not be made is still added, as a null object, so the argument
            // count keeps matching the signature.
            args.emplace_back(string);
        }
        // A bare kObject has no class name, and vv_jniGetSig ends the process on that, so the full
        // string type stands in for it.
        sigs.push_back(resultType == JAVA_SIG::kObject ? JAVA_SIG::STRING_SIG : JAVA_SIG{resultType});
    }
    // With no environment every string above was already made as null, so the null env is never
    // dereferenced here.
    ~TextArguments() {
        JNIEnv* env = vv_jniGetJniEnv();
        for (jstring string : strings) {
            if (string != nullptr) env->DeleteLocalRef(string);
        }
    }
    // A copy would delete the same local references a second time.
    TextArguments(const TextArguments&) = delete;
    TextArguments& operator=(const TextArguments&) = delete;

    std::vector<JAVA_SIG> sigs;
    std::vector<jstring> strings;
    std::vector<VVJniArg> args;
};

// Deletes a local reference to a call's result when it goes.
struct LocalString {
    jstring string;
    ~LocalString() {
        if (string != nullptr) vv_jniGetJniEnv()->DeleteLocalRef(string);
    }
};

}  // namespace

bool vv_callJavaBool(const char* name, const std::vector<std::wstring>& args) {
    const TextArguments call(args, JAVA_SIG::kBoolean);
    return vvjni::callBool(name, call.sigs, call.args);
}

void vv_callJavaVoid(const char* name, const std::vector<std::wstring>& args) {
    const TextArguments call(args, JAVA_SIG::kVoid);
    vvjni::callVoid(name, call.sigs, call.args);
}

std::string vv_callJavaString(const char* name, const std::vector<std::wstring>& args) {
    const TextArguments call(args, JAVA_SIG::kObject);
    // The text is copied out before result and then call are destroyed, so no local reference
    // outlives this function.
    const LocalString result{vvjni::callString(name, call.sigs, call.args)};
    return vv_jniGetString(result.string);
}

std::wstring vv_androidCallVVUtilStringMethod(const char* name) {
    const LocalString result{vvjni::callString(name, {JAVA_SIG::STRING_SIG}, {})};
    return vv_jniGetWideString(result.string);
}
