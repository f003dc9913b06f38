// The JNI core under a real JVM: calls before nativeInitOnGL refused cleanly, the stored VM and global
// reference, wrong signatures and throwing methods failing loudly but safely, arguments that do not fit
// refused, int and object arguments at their width, strings round-tripping Chinese text and characters
// outside the BMP both ways, calls off the engine's thread, and the platform log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/Platform.h"
#include "Classes/vvos/android/JavaCalls.h"
#include "Classes/vvos/android/Jni.h"
#include "framework/core/Base64.h"
#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"
#include "framework/util/OsServices.h"
#include "java_host.h"

namespace {

using namespace bridge_test;

// Signature lists shared by the tests: parameters first, return type last. This one stands for
// (Ljava/lang/String;Ljava/lang/String;)V, and the single entry of the next means no parameters
// and a String result.
const std::vector<JAVA_SIG> kTwoStringsVoid{JAVA_SIG::STRING_SIG, JAVA_SIG::STRING_SIG, {JAVA_SIG::kVoid}};
const std::vector<JAVA_SIG> kStringResult{JAVA_SIG::STRING_SIG};

// Expects no exception left pending by the code under test.
void expectNoPendingException() {
    // An exception left pending would surface in some later, unrelated JNI call, so tests check
    // for it right after the code that might have raised it.
    EXPECT_FALSE(env()->ExceptionCheck());
}

// A Java string made from UTF-8 (or handed over), deleted at the end of the test.
struct Text {
    explicit Text(const std::string& utf8) : string(vv_jniGetStringUTF8(utf8)) {}
    explicit Text(jstring made) : string(made) {}
    ~Text() {
        // Needed because the suite runs inside one native call, where local references are not
        // released until that call returns. The string is null when the conversion was refused.
        if (string != nullptr) env()->DeleteLocalRef(string);
    }
    jstring string;
};

// [SECTION] Before nativeInitOnGL: the bridge holds neither VM nor helper, as when the library is new.
class BeforeInit : public ::testing::Test {
protected:
    void SetUp() override {
        // The helper is cleared while the VM is still stored, so an environment can still be
        // reached during that step.
        vv_jniSetVVUtil(nullptr);
        vv_jniSetJavaVM(nullptr);
        takeCalls();
    }
    // The helper is null at this point, so this really runs nativeInitOnGL again and gives the
    // tests that follow a working bridge.
    void TearDown() override { ensureInitialised(); }
};

TEST_F(BeforeInit, EveryCallIsRefusedWithItsEmptyValueAndALogLine) {
    const LogCapture log;
    EXPECT_EQ(vv_jniGetJniEnv(), nullptr);
    EXPECT_EQ(vv_jniGetVVUtil(), nullptr);
    EXPECT_EQ(vv_jniGetVVUtilMethod("getAppID", kStringResult), nullptr);
    EXPECT_EQ(vv_platform_get_app_id(), L"");
    EXPECT_FALSE(vv_androidHasSDCard());
    EXPECT_EQ(vv_androidGetSDCard(), "");
    EXPECT_EQ(vv_jniCallVVUtilStringMethod("getAppTitle", kStringResult), "");
    EXPECT_EQ(vv_jniGetStringUTF8("text"), nullptr);
    vv_osShowCB();
    // The refusals happen on the native side, so nothing reaches the host. takeCalls itself still
    // works because it uses plain JNI and not the bridge.
    EXPECT_EQ(takeCalls(), "");
    EXPECT_NE(log.text().find("JNI: VVUtil.getAppID refused: nativeInitOnGL has not run"), std::string::npos)
        << log.text();
    expectNoPendingException();
}

TEST_F(BeforeInit, MessageBoxesAndSharesReachOnlyTheLog) {
    const LogCapture log;
    // The box goes through the same bridge and so cannot be shown. Its refusal must end as a log
    // line and not raise another box.
    vv_msgBox("title", "text %d", 1);
    vv_osShareScreen("shared");  // no SD card can be asked for: the "Need SDCard" box, refused as well
    EXPECT_EQ(takeCalls(), "");
    EXPECT_NE(log.text().find("VVUtil.doMsgBoxOnGL refused"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("VVUtil.hasSDCard refused"), std::string::npos) << log.text();
}

TEST_F(BeforeInit, TheIdNativesAnswerAlready) {
    // The ids are handed over Base64-encoded and come back as plain text. These natives read
    // values kept on the native side, so they answer without a stored VM or helper.
    vv_set_android_admob(vv_base64EncodeString("early-id").c_str(),
                         vv_base64EncodeString("early-sig").c_str());
    EXPECT_EQ(callNative("nativeGetCBAppIDOnUI"), "early-id");
    EXPECT_EQ(callNative("nativeGetCBAppSignatureOnUI"), "early-sig");
}

// [SECTION] After nativeInitOnGL
class JniCore : public ::testing::Test {
protected:
    void SetUp() override { ensureInitialised(); }
    void TearDown() override {
        // Checked before takeCalls, because callHost clears a pending exception and would report
        // it as the host's own.
        expectNoPendingException();
        takeCalls();
    }
};

TEST_F(JniCore, InitStoresTheVmAndAGlobalReferenceToTheHost) {
    ASSERT_NE(vv_jniGetJavaVM(), nullptr);
    // A JNIEnv is tied to its thread, so equality holds only because the tests run on the thread
    // that called BridgeTest.run.
    EXPECT_EQ(vv_jniGetJniEnv(), env());
    ASSERT_NE(vv_jniGetVVUtil(), nullptr);
    // A local reference would become invalid once the native that received it returned, so the
    // bridge has to hold a global one.
    EXPECT_EQ(env()->GetObjectRefType(vv_jniGetVVUtil()), JNIGlobalRefType);
    EXPECT_TRUE(env()->IsSameObject(vv_jniGetVVUtil(), host()));
    // A second initialisation must again leave a usable global reference, which the app id call
    // below then exercises.
    callNative("nativeInitOnGL");  // again, as when the activity is made anew
    EXPECT_EQ(env()->GetObjectRefType(vv_jniGetVVUtil()), JNIGlobalRefType);
    EXPECT_EQ(vv_platform_get_app_id(), L"getAppID answer");
}

TEST_F(JniCore, AWrongSignatureFindsNoMethodAndIsLogged) {
    const LogCapture log;
    const Text text("x");
    // The host's method takes two strings, so a signature with one matches nothing, although the
    // name exists.
    vv_jniCallVVUtilVoidMethod("doMsgBoxOnGL", {JAVA_SIG::STRING_SIG, {JAVA_SIG::kVoid}}, text.string);
    EXPECT_EQ(vv_jniGetVVUtilMethod("getAppID", {{JAVA_SIG::kInt}, JAVA_SIG::STRING_SIG}), nullptr);
    EXPECT_EQ(vv_jniGetVVUtilMethod("getAppId", kStringResult), nullptr);  // the name's case matters
    expectNoPendingException();
    // A failed lookup is only logged. It shows no error box, unlike the misfitting arguments
    // tested further down.
    EXPECT_EQ(takeCalls(), "");
    EXPECT_NE(log.text().find("JNI: VVUtil has no method doMsgBoxOnGL(Ljava/lang/String;)V: "
                              "java.lang.NoSuchMethodError"),
              std::string::npos)
        << log.text();
    // The correct lookup still succeeds after the failed ones, so they leave nothing behind that
    // blocks it.
    EXPECT_NE(vv_jniGetVVUtilMethod("getAppID", kStringResult), nullptr);
}

TEST_F(JniCore, AThrowingMethodGivesItsEmptyValueAndLeavesNoException) {
    const LogCapture log;
    throwOnce("getAppID");
    EXPECT_EQ(vv_platform_get_app_id(), L"");
    expectNoPendingException();
    throwOnce("canShowCBGL");
    // The answer is set to true so that the false below can come only from the exception and not
    // from the host's answer.
    setAnswer("canShowCBGL", "true");
    EXPECT_FALSE(vv_osCanShowCB());
    throwOnce("doShowAdmobGL");
    vv_osShowAdmob();
    expectNoPendingException();
    EXPECT_NE(log.text().find("JNI: VVUtil.getAppID threw java.lang.IllegalStateException: getAppID fails on "
                              "purpose"),
              std::string::npos)
        << log.text();
    // The host records a call even when it then throws, so all three are listed. This also shows
    // that each one really reached Java.
    EXPECT_EQ(takeCalls(), "getAppID()\ncanShowCBGL()\ndoShowAdmobGL()\n");
    EXPECT_EQ(vv_platform_get_app_id(), L"getAppID answer");  // the next call works
    // The throw was used up by the earlier call, while the answer set above still holds.
    EXPECT_TRUE(vv_osCanShowCB());
}

TEST_F(JniCore, ArgumentsThatDoNotFitTheSignatureAreNotPassed) {
    const Text text("x");
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"a boolean parameter",
         [] {
             // A plain int is accepted for an int parameter only. It is not narrowed to a boolean
             // here or widened to a long in the next row.
             vv_jniCallVVUtilVoidMethod("takeIntsGL", {{JAVA_SIG::kBoolean}, {JAVA_SIG::kVoid}}, 1);
         }},
        {"a long parameter",
         [] {
             vv_jniCallVVUtilVoidMethod("takeIntsGL", {{JAVA_SIG::kLong}, {JAVA_SIG::kVoid}}, 1);
         }},
        {"an argument missing",
         [&] { vv_jniCallVVUtilVoidMethod("doMsgBoxOnGL", kTwoStringsVoid, text.string); }},
        {"an argument too many",
         [&] {
             vv_jniCallVVUtilVoidMethod("doMsgBoxOnGL", kTwoStringsVoid, text.string, text.string,
                                        text.string);
         }},
        {"an int for an object",
         [&] { vv_jniCallVVUtilVoidMethod("doMsgBoxOnGL", kTwoStringsVoid, 7, text.string); }},
        {"an object for an int",
         [&] {
             // The signature itself is right for takeIntsGL. Only the first argument is of the
             // wrong kind, so the check has to compare each argument with its parameter.
             vv_jniCallVVUtilVoidMethod(
                 "takeIntsGL", {{JAVA_SIG::kInt}, JAVA_SIG::STRING_SIG, {JAVA_SIG::kInt}, {JAVA_SIG::kVoid}},
                 text.string, text.string, 1);
         }},
        {"a void call of a string method", [] { vv_jniCallVVUtilVoidMethod("getAppID", kStringResult); }},
        {"a string call of a void method",
         [] { vv_jniCallVVUtilStringMethod("doShowCBGL", {{JAVA_SIG::kVoid}}); }},
        {"a string call of an int array",
         [] {
             // The result is an array and not a String, so the call is refused although the method
             // name exists.
             vv_jniCallVVUtilStringMethod("getAppID", {{JAVA_SIG::kInt, 1}});
         }},
    };
    // Taking the calls after each row empties the record, so every misuse must produce exactly one
    // box of its own. Several rows aim at doMsgBoxOnGL itself, and there the fixed error text
    // tells the box from the refused call.
    for (const auto& misuse : cases) {
        misuse.call();
        // The method is not called; the error box reaches the host instead ("出错" / "jni出错").
        EXPECT_EQ(takeCalls(), "doMsgBoxOnGL(\\u{51FA}\\u{9519}|jni\\u{51FA}\\u{9519})\n") << misuse.what;
        expectNoPendingException();
    }
}

TEST_F(JniCore, IntAndObjectArgumentsArriveInOrder) {
    const Text text("mid");
    // The smallest and largest int on either side of an object show that no argument is cut short
    // or shifted. The smallest is written as a subtraction because 2147483648 does not fit an int
    // literal.
    vv_jniCallVVUtilVoidMethod("takeIntsGL",
                               {{JAVA_SIG::kInt}, JAVA_SIG::STRING_SIG, {JAVA_SIG::kInt}, {JAVA_SIG::kVoid}},
                               -2147483647 - 1, text.string, 2147483647);
    // A null object is a valid argument and arrives as null, without disturbing the ints around
    // it.
    vv_jniCallVVUtilVoidMethod("takeIntsGL",
                               {{JAVA_SIG::kInt}, JAVA_SIG::STRING_SIG, {JAVA_SIG::kInt}, {JAVA_SIG::kVoid}},
                               0, nullptr, -7);
    EXPECT_EQ(takeCalls(), "takeIntsGL(-2147483648|mid|2147483647)\ntakeIntsGL(0|<null>|-7)\n");
}

TEST_F(JniCore, TextReachesJavaAsTheSameCharacters) {
    // Wide text with a surrogate pair, and with the same character in one wide unit.
    vv_osMsgBox(std::wstring{0x6807, 0x9898, 0xD83D, 0xDE00}, std::wstring{L'a', 0x1F600, 0x6B63});
    // UTF-8 with a 4-byte character, malformed UTF-8, GBK.
    const Text emoji("\xE4\xB8\xAD\xF0\x9F\x98\x80"), broken("a\xC3"),
        gbk(vv_jniGetStringGBK("\xD6\xD0\xCE\xC4"));
    vv_jniCallVVUtilVoidMethod("doMsgBoxOnGL", kTwoStringsVoid, emoji.string, broken.string);
    vv_jniCallVVUtilVoidMethod("doMsgBoxOnGL", kTwoStringsVoid, gbk.string, gbk.string);
    vv_callJavaVoid("doMsgBoxOnGL", {L"\u4E2D", std::wstring{0xD83D, 0xDE00}});
    EXPECT_EQ(takeCalls(),
              "doMsgBoxOnGL(\\u{6807}\\u{9898}\\u{1F600}|a\\u{1F600}\\u{6B63})\n"
              "doMsgBoxOnGL(\\u{4E2D}\\u{1F600}|a\\u{FFFD})\n"
              "doMsgBoxOnGL(\\u{4E2D}\\u{6587}|\\u{4E2D}\\u{6587})\n"
              "doMsgBoxOnGL(\\u{4E2D}|\\u{1F600})\n");
}

TEST_F(JniCore, JavaTextComesBackAsTheSameCharacters) {
    setAnswer("getAppTitle", "\\u{5F00}\\u{5FC3}\\u{1F600}!");
    // The wide result holds U+1F600 as two units, so the four characters of the answer make five
    // wchar_t. The UTF-8 results below hold it as one 4-byte sequence.
    EXPECT_EQ(vv_platform_get_app_title(), (std::wstring{0x5F00, 0x5FC3, 0xD83D, 0xDE00, L'!'}));
    EXPECT_EQ(vv_callJavaString("getAppTitle", {}), "\xE5\xBC\x80\xE5\xBF\x83\xF0\x9F\x98\x80!");
    EXPECT_EQ(vv_jniCallVVUtilStringMethod("getAppTitle", kStringResult),
              "\xE5\xBC\x80\xE5\xBF\x83\xF0\x9F\x98\x80!");
    // An empty answer gives the same value as a refused call, so a caller cannot tell the two
    // apart by the result alone.
    setAnswer("getAppTitle", "");
    EXPECT_EQ(vv_platform_get_app_title(), L"");
}

TEST_F(JniCore, CallsFromAThreadTheVmDoesNotKnowAreRefused) {
    const LogCapture log;
    // Starts as a text the call never gives, so the empty string below proves that the call
    // returned and was stored.
    std::wstring answer = L"unset";
    std::thread other([&answer] { answer = vv_platform_get_app_id(); });
    // Joining first means the answer and the captured log lines are read only after the other
    // thread has finished writing them.
    other.join();
    EXPECT_EQ(answer, L"");
    EXPECT_EQ(takeCalls(), "");
    EXPECT_NE(log.text().find("VVUtil.getAppID refused: this thread is not attached to the VM"),
              std::string::npos)
        << log.text();
}

TEST(AndroidLog, TheFrameworkLogIsWrittenAsErrorLinesTaggedVVVV) {
    ::testing::internal::CaptureStderr();
    // No LogCapture here, since it would take the place of the platform log under test. This text
    // has no line end and the next one has its own, yet both come out as exactly one line.
    vv_osLog(L"\u65E5\u5FD7 \U0001F600");
    __VVLOG2("level %d\n", 3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "E/VVVV: \xE6\x97\xA5\xE5\xBF\x97 \xF0\x9F\x98\x80\nE/VVVV: level 3\n");
}

}  // namespace
