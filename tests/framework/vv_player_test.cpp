// VVPlayer through the null audio engine's recorded calls: the two switches gate every play call, the
// per-frame check on the director's scheduler stops what a switch turned off, and nothing restarts by
// itself. Frames are driven with Director::mainLoop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/time/Scheduler.h"
#include "framework/core/VVPlayer.h"

namespace {

using engine::AudioEngine;
using engine::Director;
using engine::NullAudioEngine;

constexpr float kFrame = 1.0f / 60;

// A fresh director and null audio engine per test, and the player's state as at process start.
class Player : public ::testing::Test {
protected:
    // The director is replaced before the player is fetched, because VVPlayer::getInstance() is
    // what puts the per-frame check on the current director's scheduler. Fetching the player first
    // would leave the check on the scheduler that is thrown away.
    void SetUp() override {
        Director::resetInstance();
        AudioEngine::setInstance(nullptr);
        audio = dynamic_cast<NullAudioEngine*>(AudioEngine::getInstance());
        ASSERT_NE(audio, nullptr);
        player = VVPlayer::getInstance();
        // Both functions read the fixture's members at the moment of the call, so a test flips a
        // switch simply by assigning sound or music.
        player->setSoundEnableFunc([this] { return sound; });
        player->setMusicEnableFunc([this] { return music; });
        startAfresh();
    }
    void TearDown() override {
        // The player is one object that outlives the test, while the functions set in SetUp hold
        // this fixture's address. They must be cleared before the fixture goes, or a later call
        // would read a destroyed object.
        player->setSoundEnableFunc(nullptr);
        player->setMusicEnableFunc(nullptr);
        Director::resetInstance();
        AudioEngine::setInstance(nullptr);
    }
    // As before the first frame of the process.
    void startAfresh() {
        // With this flag down the next check stops whatever is off, even where the switch equals
        // the last state stored below.
        player->firstCheckDone = false;
        player->lastSoundState = player->lastMusicState = false;
    }
    void frame() { Director::getInstance()->mainLoop(kFrame); }
    // The operations recorded since the last call.
    std::vector<std::string> takeOperations() {
        // Emptying the record after copying the names makes each expectation cover just the calls
        // made since the previous one. The paths, ids and flags are lost with it, so check those
        // first.
        std::vector<std::string> operations;
        for (const engine::AudioCall& call : audio->calls) operations.push_back(call.operation);
        audio->calls.clear();
        return operations;
    }

    NullAudioEngine* audio = nullptr;
    VVPlayer* player = nullptr;
    bool sound = true, music = true;
};

using Ops = std::vector<std::string>;

// A refused effect returns id 0, and the refused calls leave nothing playing in the engine.
TEST_F(Player, WithoutSwitchFunctionsNothingPlays) {
    player->setSoundEnableFunc(nullptr);  // an empty function is a switch that is off, not an error
    player->setMusicEnableFunc(nullptr);
    EXPECT_FALSE(player->isSoundEnable());
    EXPECT_FALSE(player->isMusicEnable());
    EXPECT_EQ(player->playEffect("music/botton.wav", false), 0u);
    player->playBackgroundMusic("music/background.mp3", true);
    EXPECT_TRUE(audio->playedEffects().empty());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(Player, SwitchedOnPlaysWithUnitPitchCentrePanAndFullGain) {
    const unsigned id = player->playEffect("music/botton.wav", true);
    player->playBackgroundMusic("music/background.mp3", true);
    ASSERT_EQ(audio->calls.size(), 2u);
    const engine::AudioCall& effect = audio->calls[0];
    EXPECT_EQ(effect.operation, "playEffect");
    EXPECT_EQ(effect.path, "music/botton.wav");
    EXPECT_TRUE(effect.loop);
    EXPECT_EQ(effect.pitch, 1.0f);
    EXPECT_EQ(effect.pan, 0.0f);
    EXPECT_EQ(effect.gain, 1.0f);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(effect.id, id);
    EXPECT_EQ(audio->calls[1].operation, "playBackgroundMusic");
    EXPECT_EQ(audio->calls[1].path, "music/background.mp3");
    EXPECT_TRUE(audio->calls[1].loop);
    // A null path gives id 0 even though the sound switch is on here.
    EXPECT_EQ(player->playEffect(nullptr, false), 0u);
}

TEST_F(Player, EachSwitchGatesItsOwnKind) {
    music = false;
    EXPECT_NE(player->playEffect("music/a.wav", false), 0u);
    player->playBackgroundMusic("music/b.mp3", true);
    // Two play calls but one record: the refused one never reaches the engine.
    EXPECT_EQ(takeOperations(), Ops{"playEffect"});
    sound = false;
    music = true;
    EXPECT_EQ(player->playEffect("music/a.wav", false), 0u);
    player->playBackgroundMusic("music/b.mp3", true);
    EXPECT_EQ(takeOperations(), Ops{"playBackgroundMusic"});
}

TEST_F(Player, StopsAreForwarded) {
    const unsigned id = player->playEffect("music/a.wav", true);
    audio->calls.clear();
    player->stopEffect(id);
    player->stopAllEffects();
    player->stopBackgroundMusic();
    // Records two operations, effects before music, which is why four calls give five records
    // below.
    player->stopAllMusicAndEffects();
    // Runs before takeOperations(), which clears the record these fields are read from. Both music
    // stops, the direct one and the combined one, must ask for the data to be released.
    for (const engine::AudioCall& call : audio->calls) {
        if (call.operation == "stopBackgroundMusic") {
            EXPECT_TRUE(call.releaseData);
        }
        if (call.operation == "stopEffect") {
            EXPECT_EQ(call.id, id);
        }
    }
    EXPECT_EQ(takeOperations(), (Ops{"stopEffect", "stopAllEffects", "stopBackgroundMusic", "stopAllEffects",
                                     "stopBackgroundMusic"}));
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

// Take sound off and music on: the stored sound state is already false, so a comparison alone
// would see no change, yet stopAllEffects is expected. The second frame has only changes to go by
// and records nothing.
TEST_F(Player, FirstFrameStopsWhateverIsOffThenOnlyChangesStop) {
    struct Case {
        bool sound, music;
        Ops firstFrame;
    };
    const std::vector<Case> cases = {
        {true, true, {}},
        {false, true, {"stopAllEffects"}},
        {true, false, {"stopBackgroundMusic"}},
        {false, false, {"stopAllEffects", "stopBackgroundMusic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", music " << c.music);
        startAfresh();
        sound = c.sound;
        music = c.music;
        frame();
        EXPECT_EQ(takeOperations(), c.firstFrame);
        EXPECT_TRUE(player->firstCheckDone);
        frame();  // no change, nothing more
        EXPECT_EQ(takeOperations(), Ops{});
    }
}

TEST_F(Player, MusicOffAtStartUpStopsMusicOnTheFirstFrame) {
    // Goes straight to the engine, past the player's switch.
    audio->playBackgroundMusic("music/background.mp3", true);  // started before the player looked
    music = false;
    frame();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(Player, TurningSoundOffStopsALoopWithinOneFrameAndOnRestartsNothing) {
    // Uses up the first check while both switches are on, so the stop recorded later comes from
    // the change.
    frame();
    const unsigned loop = player->playEffect("music/warning.wav", true);
    ASSERT_TRUE(audio->isEffectPlaying(loop));
    sound = false;
    frame();
    EXPECT_FALSE(audio->isEffectPlaying(loop));
    frame();
    sound = true;
    frame();
    frame();
    EXPECT_EQ(takeOperations(), (Ops{"playEffect", "stopAllEffects"}));
    const unsigned next = player->playEffect("music/warning.wav", true);
    EXPECT_TRUE(audio->isEffectPlaying(next));
}

TEST_F(Player, MusicSwitchChangesArePickedUpEveryTime) {
    frame();
    player->playBackgroundMusic("music/background.mp3", true);
    music = false;
    frame();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    music = true;
    // The check must see the switch on for a frame; otherwise the next switch-off would look like
    // no change and the second stop would be missing.
    frame();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());  // no restart by itself
    player->playBackgroundMusic("music/background.mp3", true);
    music = false;
    frame();
    EXPECT_EQ(takeOperations(), (Ops{"playBackgroundMusic", "stopBackgroundMusic", "playBackgroundMusic",
                                     "stopBackgroundMusic"}));
}

TEST_F(Player, CheckRunsUnderItsKeyAndSurvivesASchedulerReplacement) {
    engine::Scheduler* scheduler = Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled("__vvplayer_key", player));
    scheduler->update(kFrame);  // the scheduler's own step drives the check too
    EXPECT_TRUE(player->firstCheckDone);

    Director::resetInstance();  // a new scheduler without the check
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled("__vvplayer_key", player));
    // Not only an identity check: this call also puts the check on the new scheduler, so the
    // expectations before and after it depend on this order.
    EXPECT_EQ(VVPlayer::getInstance(), player);
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isScheduled("__vvplayer_key", player));
    player->playEffect("music/a.wav", true);
    sound = false;
    // The player kept its state across the replacement: the first check is done and sound was last
    // seen on, so this stop comes from the change.
    frame();
    EXPECT_EQ(takeOperations(), (Ops{"playEffect", "stopAllEffects"}));
}

}  // namespace
