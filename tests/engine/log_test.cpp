// The engine log: one prefixed line per message, long ones cut, repeated ones written once by logOnce.
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Log, WritesOnePrefixedLinePerMessage) {
    testing::internal::CaptureStderr();
    engine::logMessage("cannot open '%s' (%d)", "a.png", 2);
    engine::logMessage("%s", "second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "engine: cannot open 'a.png' (2)\nengine: second\n");
}

// The size limit counts the whole written line, prefix and newline included, so a message of 10000
// bytes must lose most of its text but not its ending.
TEST(Log, CutsOverlongMessagesButKeepsTheLineWhole) {
    const std::string longText(10000, 'x');
    testing::internal::CaptureStderr();
    engine::logMessage("%s", longText.c_str());
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_LT(written.size(), 4096u);
    // With a start position of 0, rfind can match only at index 0, which makes this a test of the
    // prefix.
    EXPECT_EQ(written.rfind("engine: xxx", 0), 0u);
    EXPECT_EQ(written.back(), '\n');
    EXPECT_EQ(written.find('\n'), written.size() - 1);
}

TEST(Log, LogOnceWritesEachDistinctMessageOnce) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        // Both calls share one format string, so messages must be told apart by their formatted
        // text.
        engine::logOnce("no picture '%s'", "log-once-a.png");
        engine::logOnce("no picture '%s'", "log-once-b.png");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "engine: no picture 'log-once-a.png'\nengine: no picture 'log-once-b.png'\n");
    // Asking also records the key, so the same question gets false the second time.
    EXPECT_TRUE(engine::isFirstReport("log test: another log's key"));
    EXPECT_FALSE(engine::isFirstReport("log test: another log's key"));
}

}  // namespace
