// JNI method signatures from a small type description: JAVA_SIG is one parameter or result type, and
// vv_jniGetSig writes the signature of a method whose parameters are every element but the last and
// whose result is the last: [STRING_SIG, STRING_SIG, {kVoid}] gives
// "(Ljava/lang/String;Ljava/lang/String;)V".
#pragma once

#include <string>
#include <vector>

struct JAVA_SIG {
    // Type codes; their signature letters are N Z B C S I J F D L V ("N" for no type, which matches no
    // Java method).
    enum Code : int {
        kNone = 0,
        kBoolean,
        kByte,
        kChar,
        kShort,
        kInt,
        kLong,
        kFloat,
        kDouble,
        kObject,
        kVoid
    };

    int type = kNone;
    int dims = 0;                     // array dimensions, 0-15 (values outside are clamped)
    const char* className = nullptr;  // objects only, with dots: "java.lang.String"

    static const JAVA_SIG STRING_SIG;  // java.lang.String, no array
};

// "(" + every element but the last + ")" + the last; each element is "[" per array dimension, its letter,
// and for an object its class name with "/" for "." and then ";". A code outside the table writes "N".
// An object type without a class name is a programming error: it is logged, the message box
// "需要类型名称" (title and text) is shown and the process exits.
std::string vv_jniGetSig(const std::vector<JAVA_SIG>& sigs);
