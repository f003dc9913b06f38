// One play harness for a whole test program (the framework's services are process-wide), made before
// the first test and ended after the last, and the preset level the play tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/play/PlayHarness.h"

namespace play_test {

inline const std::string kFixed = PROJECT_TEST_DATA_DIR "/tools/play/fixed4.tmx";

inline play::PlayHarness* harness = nullptr;

class HarnessEnvironment : public testing::Environment {
public:
    void SetUp() override { harness = new play::PlayHarness(PROJECT_RESOURCES_DIR); }
    void TearDown() override {
        delete harness;
        harness = nullptr;
    }
};

inline testing::Environment* const kHarness = testing::AddGlobalTestEnvironment(new HarnessEnvironment);

}  // namespace play_test
