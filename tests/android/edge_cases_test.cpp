// The bridge's edge cases as one table: method signatures from type descriptions, the SD card path's
// string call, and the date-time breakdown of a fixed moment in UTC and in a set time zone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../engine/scoped_environment.h"
#include "Classes/vvos/android/JavaCalls.h"
#include "Classes/vvos/android/JavaSig.h"
#include "framework/util/OsServices.h"
#include "framework/util/StringUtils.h"
#include "java_host.h"

namespace {

using namespace bridge_test;

// The two moments lie 28800 seconds, or 8 hours, apart, so the first read in UTC and the second
// read at UTC+8 show the same clock time. Each table row below turns one call into a string, which
// lets signatures, a bridge call and date fields share one comparison.
constexpr std::int64_t kUtcMorning = 1709622489;    // 2024-03-05 07:08:09 UTC
constexpr std::int64_t kChinaMorning = 1709593689;  // 2024-03-05 07:08:09 at UTC+8

// The breakdown of a moment with TZ set to a POSIX zone.
std::string inZone(const char* zone, const std::function<std::string()>& body) {
    // The variable is held until body has returned, so the breakdown is both made and formatted
    // under that zone.
    const ScopedEnvironment tz("TZ", zone);
    return body();
}

std::string fields(const VVDateTime& t) {
    // Every field goes into the text, so a single comparison covers them all and a mismatch shows
    // the whole breakdown.
    return vv_format("%04d-%02d-%02d %02d:%02d:%02d.%03d west %d epoch %lld %s", t.year, t.month, t.day,
                     t.hour, t.minute, t.second, t.millisecond, t.minutesWest,
                     static_cast<long long>(t.epochSeconds), t.utc ? "utc" : "local");
}

TEST(BridgeEdgeCases, Table) {
    // The SD card row calls through the bridge, which refuses calls until it holds the host.
    ensureInitialised();
    const JAVA_SIG kVoid{JAVA_SIG::kVoid}, kBoolean{JAVA_SIG::kBoolean}, kIntArray{JAVA_SIG::kInt, 1};
    const struct {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    } cases[] = {
        {"two strings to void",
         [&] {
             // The last entry of a list is the return type and the ones before it are the
             // parameters.
             return vv_jniGetSig({JAVA_SIG::STRING_SIG, JAVA_SIG::STRING_SIG, kVoid});
         },
         "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"int array to boolean",
         [&] {
             return vv_jniGetSig({kIntArray, kBoolean});
         },
         "([I)Z"},
        {"void alone", [&] { return vv_jniGetSig({kVoid}); }, "()V"},
        {"every letter",
         [&] {
             return vv_jniGetSig({{JAVA_SIG::kNone},
                                  kBoolean,
                                  {JAVA_SIG::kByte},
                                  {JAVA_SIG::kChar},
                                  {JAVA_SIG::kShort},
                                  {JAVA_SIG::kInt},
                                  {JAVA_SIG::kLong},
                                  {JAVA_SIG::kFloat},
                                  {JAVA_SIG::kDouble},
                                  kVoid});
         },
         "(NZBCSIJFD)V"},
        {"nested class in a 2-d array",
         [&] {
             // The dotted class name comes out with slashes, while the $ of the nested class
             // stays. 15 is the largest number of dimensions that is written in full.
             return vv_jniGetSig({{JAVA_SIG::kObject, 2, "java.util.Map$Entry"}, {JAVA_SIG::kDouble, 15}});
         },
         "([[Ljava/util/Map$Entry;)[[[[[[[[[[[[[[[D"},
        {"dimensions outside 0-15 and an unknown code",
         [&] {
             // Dimensions are clamped to 0-15, so 99 gives 15 brackets and -1 gives none. The
             // unknown code 42 is written as N, the same letter as kNone.
             return vv_jniGetSig({{JAVA_SIG::kInt, 99}, {42, -1}});
         },
         "([[[[[[[[[[[[[[[I)N"},
        {"the SD card path",
         [&] {
             setAnswer("getSDCardPath", "/mnt/sdcard");
             takeCalls();
             // Stored in a statement of its own because the operands of + have no fixed order, and
             // takeCalls must run after the call it is to show.
             const std::string path = vv_callJavaString("getSDCardPath", {});
             return path + " " + signatureOf("getSDCardPath") + " " + takeCalls();
         },
         "/mnt/sdcard ()Ljava/lang/String; getSDCardPath()\n"},
        {"UTC",
         [&] { return inZone("CST-8", [] { return fields(vv_osDateTimeAt(kUtcMorning, 123456, true)); }); },
         "2024-03-05 07:08:09.123 west -480 epoch 1709622489 utc"},
        {"local time at UTC+8",
         [&] {
             // 123999 microseconds still give 123, since the milliseconds are cut off and not
             // rounded.
             return inZone("CST-8", [] { return fields(vv_osDateTimeAt(kChinaMorning, 123999, false)); });
         },
         "2024-03-05 07:08:09.123 west -480 epoch 1709593689 local"},
        {"local time west of UTC",
         [&] { return inZone("EST5", [] { return fields(vv_osDateTimeAt(kUtcMorning, 0, false)); }); },
         "2024-03-05 02:08:09.000 west 300 epoch 1709622489 local"},
    };
    // Each function runs only here, in table order, and a mismatch does not stop the later rows.
    for (const auto& row : cases) EXPECT_EQ(row.actual(), row.expected) << row.what;
}

}  // namespace
