// The platform queries under a real JVM: every query of the helper's method table answered by the host
// through the method of that name, with the signature the JVM's reflection gives it; the message box
// with its texts; and sharing a screenshot with and without an SD card.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../engine/temp_directory.h"
#include "../game/jpeg_decode.h"
#include "Classes/vvos/Platform.h"
#include "Classes/vvos/android/JavaSig.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "framework/util/MsgBox.h"
#include "framework/util/TextEncoding.h"
#include "java_host.h"

namespace {

using namespace bridge_test;

// Each test sets the host's answers, calls the C++ query and compares both the result and the
// exact call log, where a call reads as method(arguments) with arguments split by a bar and
// characters outside ASCII escaped. takeCalls empties the log as it returns it, so each comparison
// covers only the calls since the last one.
class PlatformQueries : public ::testing::Test {
protected:
    void SetUp() override {
        ensureInitialised();
        // Drops calls logged during initialisation, which would otherwise break the exact
        // comparisons.
        takeCalls();
    }
    void TearDown() override {
        // A pending Java exception would disturb the JNI calls of later tests, so it is caught in
        // the test that caused it.
        EXPECT_FALSE(env()->ExceptionCheck());
        takeCalls();
    }
};

struct TextQuery {
    std::wstring (*query)();
    const char* method;
};

const TextQuery kTextQueries[] = {
    {vv_platform_get_app_id, "getAppID"},
    {vv_platform_get_device_id, "getDeviceID"},
    {vv_platform_get_app_version, "getAppVersionName"},
    {vv_platform_get_app_title, "getAppTitle"},
    {vv_platform_get_os_type, "getAndroidOSType"},
    {vv_platform_get_os_version, "getAndroidOSVersion"},
    {vv_platform_get_device_model, "getAndroidModelType"},
    {vv_platform_get_exe_file, "getExeFile"},
    {vv_platform_get_localeweekday, "getLocaleWeekDay"},
    {vv_platform_get_lang, "getLanguage"},
    {vv_platform_get_country, "getCountry"},
    {vv_platform_get_timezone_minute, "getTimezoneInMinute"},
    {vv_platform_get_localedate, "getLocaleDate"},
    {vv_platform_get_localetime, "getLocaleTime"},
    {vv_platform_get_device_manufacturer, "getManufacturer"},
};

TEST_F(PlatformQueries, EveryTextQueryIsAnsweredByItsMethod) {
    // The last entry is the return type and those before it are parameters, so a single entry
    // means a method that takes nothing.
    const std::string stringMethod = vv_jniGetSig({JAVA_SIG::STRING_SIG});
    for (const TextQuery& row : kTextQueries) {
        EXPECT_EQ(signatureOf(row.method), stringMethod) << row.method;
        // The method's name is part of the answer, so a query wired to another row's method fails:
        // getAppID must give "getAppID=答".
        setAnswer(row.method, std::string(row.method) + "=\\u{7B54}");  // "答"
        for (int repeat = 0; repeat < 3; ++repeat) {  // a leaked local reference per call would show
            EXPECT_EQ(row.query(), vv_utf8ToWchar(row.method) + L"=\u7B54") << row.method;
        }
        // Three calls give three log entries, so an answer is fetched anew each time.
        EXPECT_EQ(takeCalls(), std::string(row.method) + "()\n" + row.method + "()\n" + row.method + "()\n");
    }
}

TEST_F(PlatformQueries, EveryYesNoQueryIsAnsweredByItsMethod) {
    const struct {
        bool (*query)();
        const char* method;
    } rows[] = {
        {vv_androidHasSDCard, "hasSDCard"},        {vv_osIsShowingChartboost, "isShowingCBGL"},
        {vv_osIsShowingAdmob, "isShowingAdmobGL"}, {vv_osCanShowCB, "canShowCBGL"},
        {vv_osCanShowAdmob, "canShowAdmobGL"},
    };
    const std::string boolMethod = vv_jniGetSig({{JAVA_SIG::kBoolean}});
    for (const auto& row : rows) {
        EXPECT_EQ(signatureOf(row.method), boolMethod) << row.method;
        // Both answers are tried, because a query that always returned the same value would pass
        // with just one.
        setAnswer(row.method, "true");
        EXPECT_TRUE(row.query()) << row.method;
        setAnswer(row.method, "false");
        EXPECT_FALSE(row.query()) << row.method;
        EXPECT_EQ(takeCalls(), std::string(row.method) + "()\n" + row.method + "()\n");
    }
}

TEST_F(PlatformQueries, TheShowCallsAndTheSdCardPathReachTheirMethods) {
    const std::string voidMethod = vv_jniGetSig({{JAVA_SIG::kVoid}});
    EXPECT_EQ(signatureOf("doShowCBGL"), voidMethod);
    EXPECT_EQ(signatureOf("doShowAdmobGL"), voidMethod);
    EXPECT_EQ(signatureOf("getSDCardPath"), vv_jniGetSig({JAVA_SIG::STRING_SIG}));
    vv_osShowCB();
    vv_osShowAdmob();
    setAnswer("getSDCardPath", "/storage/\\u{5361}");
    // The path comes back as UTF-8 bytes: U+5361 becomes E5 8D A1.
    EXPECT_EQ(vv_androidGetSDCard(), "/storage/\xE5\x8D\xA1");
    EXPECT_EQ(takeCalls(), "doShowCBGL()\ndoShowAdmobGL()\ngetSDCardPath()\n");
}

TEST_F(PlatformQueries, MessageBoxesReachTheHostWithTheirTexts) {
    const std::string twoStrings =
        vv_jniGetSig({JAVA_SIG::STRING_SIG, JAVA_SIG::STRING_SIG, {JAVA_SIG::kVoid}});
    EXPECT_EQ(signatureOf("doMsgBoxOnGL"), twoStrings);
    EXPECT_EQ(signatureOf("doShareScreenGL"), twoStrings);
    // The title and format are GBK and the number is filled in before the text reaches Java, so
    // the host sees 第3关 as one string. The UTF-8 variant below must arrive in the same form.
    vv_msgBox("\xCC\xE1\xCA\xBE", "\xB5\xDA%d\xB9\xD8", 3);  // GBK "提示", "第%d关"
    vv_msgBoxUTF8("OK", "%s", "\xE6\xAD\xA3\xE6\x96\x87");   // UTF-8 "正文"
    EXPECT_EQ(takeCalls(),
              "doMsgBoxOnGL(\\u{63D0}\\u{793A}|\\u{7B2C}3\\u{5173})\ndoMsgBoxOnGL(OK|\\u{6B63}\\u{6587})\n");
}

// [SECTION] Sharing: the director shows a scene drawn by the null renderer, whose frames are one colour.
class Sharing : public PlatformQueries {
protected:
    // The renderer is set before the scene runs, since the loop draws with it. One pass of zero
    // duration then gives the director a frame to share.
    void SetUp() override {
        PlatformQueries::SetUp();
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(&renderer_);
        director->runWithScene(engine::Scene::create());
        director->mainLoop(0);
    }
    void TearDown() override {
        // The director holds a pointer to renderer_, so it is reset here, while that member is
        // still alive.
        engine::Director::resetInstance();
        PlatformQueries::TearDown();
    }

    // The 6 by 4 frame size is what the saved picture must measure.
    engine::NullRenderer renderer_{{6, 4}};
    TempDirectory card_;
};

TEST_F(Sharing, WithoutAnSdCardAMessageBoxSaysSo) {
    setAnswer("hasSDCard", "false");
    vv_osShareScreen("\xBF\xEC\xC0\xB4\xCD\xE6");
    // The card's path is never asked for once hasSDCard answers false, and the message box
    // replaces the share call.
    EXPECT_EQ(takeCalls(), "hasSDCard()\ndoMsgBoxOnGL(Need SDCard|Need SDCard)\n");
    EXPECT_TRUE(std::filesystem::is_empty(card_.path()));
}

TEST_F(Sharing, TheScreenIsSavedOnTheCardAndSharedWithTheText) {
    setAnswer("hasSDCard", "true");
    setAnswer("getSDCardPath", card_.path().string());
    vv_osShareScreen("\xBF\xEC\xC0\xB4\xCD\xE6");  // GBK "快来玩"
    const std::string picture = card_ / "_screen_.jpg";
    EXPECT_EQ(takeCalls(),
              "hasSDCard()\ngetSDCardPath()\ndoShareScreenGL(\\u{5FEB}\\u{6765}\\u{73A9}|" + picture + ")\n");
    // Decoding the file proves that a real JPEG was written before its path was handed over. Its
    // size must match the renderer's frame, with three colour components.
    const jpeg_test::Decoded decoded = jpeg_test::decodeJpeg(picture);
    EXPECT_EQ(decoded.image.getWidth(), 6);
    EXPECT_EQ(decoded.image.getHeight(), 4);
    EXPECT_EQ(decoded.components, 3);
}

TEST_F(Sharing, APictureThatCannotBeSavedIsNotShared) {
    // Must exist before the share call so that the failure message is captured.
    const LogCapture log;
    setAnswer("hasSDCard", "true");
    // This folder is never created, so the card is reported present but the picture cannot be
    // written into it.
    setAnswer("getSDCardPath", card_ / "missing");
    vv_osShareScreen("text");
    // The log ends after the path query: a failed save leads to neither a share call nor a message
    // box, only a log line naming the full path.
    EXPECT_EQ(takeCalls(), "hasSDCard()\ngetSDCardPath()\n");
    EXPECT_NE(log.text().find("could not be saved as " + (card_ / "missing/_screen_.jpg")), std::string::npos)
        << log.text();
}

}  // namespace
