// The native test's handle on the JVM: the environment and the VVUtil host that BridgeTest.run handed
// over, the host's test controls (called over plain JNI, not through the bridge under test), and a
// capture of the framework's log. Texts to and from the host are in its ASCII escape form
// (VVUtil.java): "\u{4E2D}" for U+4E2D.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace bridge_test {

JNIEnv* env();   // the thread BridgeTest.run was called on
jobject host();  // the VVUtil object (a local reference of that call)

// The answer of a host method from now on; "true" or "false" for the boolean ones.
void setAnswer(const char* method, const std::string& escaped);
// The next call of the method throws an IllegalStateException.
void throwOnce(const char* method);
// The calls the host recorded since the last take, "method(argument|argument)" per line.
std::string takeCalls();
// Calls a native of the library from Java; a string native's result escaped, "" for void ones.
std::string callNative(const char* name);
// The JNI signature of the host's public method of that name, from the JVM's reflection.
std::string signatureOf(const char* method);
// nativeInitOnGL from Java, unless the bridge already holds a VVUtil object.
void ensureInitialised();

// While it lives, the framework's log lines (UTF-8) are collected instead of reaching the platform log;
// afterwards the platform's log and message box are plugged in again.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Every line so far, joined.
    std::string text() const;

private:
    std::vector<std::string> lines_;
};

}  // namespace bridge_test
