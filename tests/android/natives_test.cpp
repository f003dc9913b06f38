// The natives the Java side calls, called from Java: pausing and resuming the director, the advertising
// ids handed out unscrambled, and the rating refusal remembered per app version.
#include <gtest/gtest.h>

#include <string>

#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/Rating.h"
#include "engine/director/Director.h"
#include "framework/core/Base64.h"
#include "java_host.h"

namespace {

using namespace bridge_test;

// Each test calls a native by its Java name and reads the effect back through the C++ API. Queries
// going the other way get the answer given to setAnswer, and the host logs them until takeCalls
// returns and empties the log. TearDown drains that log so the next test starts with none.
class Natives : public ::testing::Test {
protected:
    void SetUp() override { ensureInitialised(); }
    void TearDown() override {
        EXPECT_FALSE(env()->ExceptionCheck());
        takeCalls();
    }
};

TEST_F(Natives, PauseAndResumeTheDirector) {
    engine::Director* director = engine::Director::getInstance();
    callNative("nativePauseOnGL");
    EXPECT_TRUE(director->isPaused());
    callNative("nativeResumeOnGL");
    EXPECT_FALSE(director->isPaused());
}

TEST_F(Natives, TheAdvertisingIdsComeOutUnscrambled) {
    vv_set_android_admob(vv_base64EncodeString("cb-app-42").c_str(),
                         vv_base64EncodeString("sig/+=9").c_str());
    // The getter still returns the scrambled form, so only the native called from Java decodes it.
    EXPECT_NE(vv_get_cb_key(), "cb-app-42");  // kept scrambled
    EXPECT_EQ(callNative("nativeGetCBAppIDOnUI"), "cb-app-42");
    EXPECT_EQ(callNative("nativeGetCBAppSignatureOnUI"), "sig/+=9");
    EXPECT_EQ(callNative("nativeGetAdmobIDUI"), vv_base64DecodeString(vv_get_admob_key()));
}

// The refusal belongs to version 1.2: 1.3 asks again, and going back to 1.2 is still refused.
TEST_F(Natives, NeverRateIsRememberedForTheVersionItWasSaidFor) {
    setAnswer("getAppVersionName", "1.2");
    EXPECT_TRUE(vv_isNeedRate());
    callNative("doNeverRateGL");
    EXPECT_FALSE(vv_isNeedRate());
    setAnswer("getAppVersionName", "1.3");
    EXPECT_TRUE(vv_isNeedRate());
    setAnswer("getAppVersionName", "1.2");
    EXPECT_FALSE(vv_isNeedRate());
    // Four checks plus the refusal make five version queries, so none reuses an earlier answer.
    EXPECT_EQ(takeCalls(),
              "getAppVersionName()\ngetAppVersionName()\ngetAppVersionName()\ngetAppVersionName()\n"
              "getAppVersionName()\n");
}

}  // namespace
