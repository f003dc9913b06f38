/*
 * Runs the framework's start-up once and checks what it leaves behind: a recording audio engine
 * goes in first, vv_init follows, and the cases then examine the director, its scheduler and the
 * audio calls. They share one director and one audio object, so state carries over from case to
 * case. The background case ends with the foreground event, which leaves the director unpaused
 * again. The last case resets the director to set off the exit hooks, so a case that needs the
 * started framework has to stand before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Application.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/time/Scheduler.h"
#include "framework/vv.h"

namespace {

// The reference is taken before the pointer is moved, because the unique_ptr is empty afterwards.
// It stays usable until setInstance replaces the engine, as TearDownTestSuite does.
engine::NullAudioEngine& installNullAudio() {
    auto audio = std::make_unique<engine::NullAudioEngine>();
    engine::NullAudioEngine& ref = *audio;
    engine::AudioEngine::setInstance(std::move(audio));
    return ref;
}

int countCalls(const engine::NullAudioEngine& audio, const std::string& operation) {
    return static_cast<int>(std::count_if(audio.calls.begin(), audio.calls.end(),
                                          [&](const engine::AudioCall& call) { return call.operation == operation; }));
}

// vv_init runs once per process, so the cases share one start-up and run in this order.
class Startup : public ::testing::Test {
protected:
    // The audio engine has to be in place before vv_init, since start-up itself plays an effect.
    // The second call checks the once-only rule: a repeated start-up would add another
    // "nothing2play.wav" to the list.
    static void SetUpTestSuite() {
        engine::Director::resetInstance();
        audio_ = &installNullAudio();
        vv_init();
        vv_init();
    }
    static void TearDownTestSuite() {
        engine::AudioEngine::setInstance(nullptr);
        engine::Director::resetInstance();
    }
    static engine::NullAudioEngine* audio_;
};
engine::NullAudioEngine* Startup::audio_ = nullptr;

TEST_F(Startup, RunsOnceAndBringsTheAudioUp) {
    EXPECT_TRUE(vv_isInited());
    EXPECT_EQ(audio_->playedEffects(), std::vector<std::string>{"nothing2play.wav"});
    EXPECT_NE(dynamic_cast<MyScheduler*>(engine::Director::getInstance()->getScheduler()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), vv_gateDesignSize());
}

// A frame of 0.5 s reaches the timer as kNormalFrame, while 0.2 s and 0.01 s pass unchanged.
TEST_F(Startup, LongFramesReachTimersAsOneNormalFrame) {
    struct Case {
        float frame, seen;
    };
    for (Case c : {Case{0.5f, MyScheduler::kNormalFrame}, Case{0.2f, 0.2f}, Case{0.01f, 0.01f}}) {
        float seen = -1;
        int target = 0;
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        scheduler->schedule([&](float dt) { seen = dt; }, &target, 0, 0, 0, false, "probe");
        scheduler->update(c.frame);
        EXPECT_FLOAT_EQ(seen, c.seen) << c.frame;
    }
}

// Ten steps of 1/60 s make about 0.167 s, more than the action's 0.1 s, so the move has finished
// at exactly 10.
TEST_F(Startup, ActionsStillRunUnderTheFrameworkScheduler) {
    engine::RefPtr<engine::Node> node = engine::Node::create();
    node->onEnter();
    node->runAction(engine::MoveBy::create(0.1f, {10, 0}));
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (int i = 0; i < 10; ++i) scheduler->update(1.0f / 60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    node->onExit();
}

TEST_F(Startup, BackgroundPausesAndForegroundResumesDirectorAndMusic) {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchCustomEvent(engine::EVENT_COME_TO_BACKGROUND);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(countCalls(*audio_, "pauseBackgroundMusic"), 1);
    events->dispatchCustomEvent(engine::EVENT_COME_TO_FOREGROUND);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(countCalls(*audio_, "resumeBackgroundMusic"), 1);
}

TEST_F(Startup, ExitHooksRunInOrderWhenTheSchedulerGoes) {
    std::vector<int> order;
    vv_hookAtExit([&] { order.push_back(1); });
    vv_hookAtExit([&] { order.push_back(2); });
    engine::Director::getInstance()->getScheduler()->update(5.0f);  // paused: never called before the end
    EXPECT_TRUE(order.empty());
    engine::Director::resetInstance();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
