// Calls of the helper's instance methods by name with text arguments: each argument becomes a Java
// string (wide text through UTF-8), so the signature is (String x n) followed by the result type. Refusals
// and failures give false, "" or nothing, as the JNI core (Jni.h) describes. Engine thread only.
#pragma once

#include <string>
#include <vector>

bool vv_callJavaBool(const char* name, const std::vector<std::wstring>& args);
void vv_callJavaVoid(const char* name, const std::vector<std::wstring>& args);
// The result as UTF-8.
std::string vv_callJavaString(const char* name, const std::vector<std::wstring>& args);
// A method ()Ljava/lang/String; whose result comes back wide, surrogate pairs kept.
std::wstring vv_androidCallVVUtilStringMethod(const char* name);
