// The signature writer.
#include "Classes/vvos/android/JavaSig.h"

#include <algorithm>
#include <cstdlib>

#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"

const JAVA_SIG JAVA_SIG::STRING_SIG{JAVA_SIG::kObject, 0, "java.lang.String"};

namespace {

constexpr int kMostDims = 15;
// The order must follow JAVA_SIG::Code: kInt is 5 and picks 'I', kVoid is 10 and picks 'V'.
constexpr char kLetters[] = "NZBCSIJFDLV";  // indexed by type code

// GBK "需要类型名称"
constexpr const char* kNeedClassName = "\xD0\xE8\xD2\xAA\xC0\xE0\xD0\xCD\xC3\xFB\xB3\xC6";

// Appends one type: kInt with dims 2 becomes "[[I", and a string type with dims 1 becomes
// "[Ljava/lang/String;".
void appendType(std::string& out, const JAVA_SIG& sig) {
    out.append(static_cast<std::size_t>(std::clamp(sig.dims, 0, kMostDims)), '[');
    const bool known = sig.type >= JAVA_SIG::kNone && sig.type <= JAVA_SIG::kVoid;
    out += kLetters[known ? sig.type : JAVA_SIG::kNone];
    if (sig.type != JAVA_SIG::kObject) return;
    // Must come before the std::string below, which cannot be built from a null pointer.
    if (sig.className == nullptr) {
        __VVUTF8LOG2("vv_jniGetSig: an object type without a class name in %s\n", out.c_str());
        vv_msgBox(kNeedClassName, "%s", kNeedClassName);
        std::exit(EXIT_FAILURE);
    }
    std::string name = sig.className;
    std::replace(name.begin(), name.end(), '.', '/');
    out += name;
    out += ';';
}

}  // namespace

std::string vv_jniGetSig(const std::vector<JAVA_SIG>& sigs) {
    std::string out;
    for (std::size_t i = 0; i < sigs.size(); ++i) {
        if (i == 0) out += '(';
        // Not an else branch: a single element is both first and last, so it writes "()" and then
        // its type, as for a method without parameters.
        if (i + 1 == sigs.size()) out += ')';
        appendType(out, sigs[i]);
    }
    return out;
}
