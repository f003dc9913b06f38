// The audio engine: the null engine's record of calls and state, and the SDL2_mixer engine playing the
// real WAV, OGG and MP3 files of tests/data/audio through SDL's "disk" driver, whose output file is read
// back to check what was actually heard (level, balance, pitch). Cases that need SDL audio skip when
// no driver opens.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/backend/sdl/audio/SdlMixerAudioEngine.h"

namespace {

using engine::AudioCall;
using engine::AudioEngine;
using engine::NullAudioEngine;

// PROJECT_TEST_DATA_DIR comes from the build as a string, so the tests find their files from any
// working directory.
std::string audioFile(const std::string& name) {
    return std::string(PROJECT_TEST_DATA_DIR) + "/audio/" + name;
}

// [SECTION] Null engine

TEST(NullAudioEngine, RecordsEveryCallWithItsArguments) {
    // The null engine opens no files, so the paths in these cases need not exist.
    NullAudioEngine audio;
    auto id = audio.playEffect("music/botton.wav", true, 1.5f, -0.5f, 0.25f);
    audio.stopEffect(id);
    audio.playBackgroundMusic("music/bg.mp3", false);
    audio.stopBackgroundMusic(true);
    audio.setEffectsVolume(0.5f);

    // An ASSERT, since everything below indexes the list of calls.
    ASSERT_EQ(audio.calls.size(), 5u);
    const AudioCall& play = audio.calls[0];
    EXPECT_EQ(play.operation, "playEffect");
    EXPECT_EQ(play.path, "music/botton.wav");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 1.5f);
    EXPECT_FLOAT_EQ(play.pan, -0.5f);
    EXPECT_FLOAT_EQ(play.gain, 0.25f);
    // 0 stands for "nothing was played", so an effect that was accepted needs another id.
    EXPECT_NE(play.id, 0u);
    EXPECT_EQ(audio.calls[1].operation, "stopEffect");
    EXPECT_EQ(audio.calls[1].id, id);
    EXPECT_EQ(audio.calls[2].operation, "playBackgroundMusic");
    EXPECT_EQ(audio.calls[2].path, "music/bg.mp3");
    EXPECT_FALSE(audio.calls[2].loop);
    EXPECT_EQ(audio.calls[3].operation, "stopBackgroundMusic");
    EXPECT_TRUE(audio.calls[3].releaseData);
    EXPECT_EQ(audio.calls[4].operation, "setEffectsVolume");
    EXPECT_FLOAT_EQ(audio.calls[4].volume, 0.5f);
}

TEST(NullAudioEngine, ListsPlayedEffectsInOrderWithDistinctIds) {
    NullAudioEngine audio;
    auto first = audio.playEffect("music/a.wav", false, 1, 0, 1);
    // The preload sits between two plays to show that only played effects are listed. Playing
    // a.wav twice must list it twice, under separate ids.
    audio.preloadEffect("music/c.wav");
    auto second = audio.playEffect("music/b.ogg", false, 1, 0, 1);
    auto third = audio.playEffect("music/a.wav", false, 1, 0, 1);
    EXPECT_EQ(audio.playedEffects(), (std::vector<std::string>{"music/a.wav", "music/b.ogg", "music/a.wav"}));
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
}

TEST(NullAudioEngine, LoopingEffectsPlayUntilStoppedOneShotsFinishAtOnce) {
    NullAudioEngine audio;
    auto oneShot = audio.playEffect("a.wav", false, 1, 0, 1);
    auto loopA = audio.playEffect("a.wav", true, 1, 0, 1);
    auto loopB = audio.playEffect("b.wav", true, 1, 0, 1);
    auto loopC = audio.playEffect("c.wav", true, 1, 0, 1);
    // Nothing is really played, so there is no moment at which a one-shot could end later.
    // Reporting it finished at once keeps code that waits for the end from waiting forever.
    EXPECT_FALSE(audio.isEffectPlaying(oneShot));
    EXPECT_TRUE(audio.isEffectPlaying(loopA));

    audio.pauseEffect(loopA);
    EXPECT_TRUE(audio.isEffectPlaying(loopA)) << "a paused effect is still there";
    audio.stopEffect(loopA);
    EXPECT_FALSE(audio.isEffectPlaying(loopA));
    EXPECT_TRUE(audio.isEffectPlaying(loopB));

    // Unloading stops effects by path: loopB goes because it plays b.wav, while loopC keeps
    // running.
    audio.unloadEffect("b.wav");
    EXPECT_FALSE(audio.isEffectPlaying(loopB));
    EXPECT_TRUE(audio.isEffectPlaying(loopC));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(loopC));
    EXPECT_FALSE(audio.isEffectPlaying(0));
}

TEST(NullAudioEngine, BackgroundMusicStateFollowsTheCalls) {
    NullAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resuming without music starts nothing";
    audio.playBackgroundMusic("bg.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    // Paused music counts as not playing, unlike a paused effect, which still reports true.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(NullAudioEngine, VolumesAreClampedButRecordedAsPassed) {
    struct Case {
        float passed, kept;
    };
    // NaN has to be caught apart, because it passes through an ordinary clamp: both comparisons
    // with the limits are false. It ends as silence.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{NAN, 0.0f}}) {
        NullAudioEngine audio;
        audio.setEffectsVolume(c.passed);
        audio.setBackgroundMusicVolume(c.passed);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.kept) << c.passed;
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.passed;
        // NaN is not equal to itself, so the recorded value cannot be compared in that round.
        if (!std::isnan(c.passed)) {
            EXPECT_FLOAT_EQ(audio.calls.back().volume, c.passed);
        }
    }
}

TEST(AudioEngineInstance, DefaultsToANullEngineAndSetInstanceReplacesIt) {
    // Relies on no earlier test in this process having left another kind of engine installed.
    ASSERT_NE(dynamic_cast<NullAudioEngine*>(AudioEngine::getInstance()), nullptr);
    auto installed = std::make_unique<NullAudioEngine>();
    NullAudioEngine* raw = installed.get();
    AudioEngine::setInstance(std::move(installed));
    EXPECT_EQ(AudioEngine::getInstance(), raw);
    AudioEngine::getInstance()->playEffect("music/botton.wav");
    EXPECT_EQ(raw->playedEffects(), std::vector<std::string>{"music/botton.wav"});

    // Replaces the installed engine, so raw must not be used from here on. The next getInstance()
    // yields a new null engine with an empty record, which is also what later tests find.
    AudioEngine::setInstance(nullptr);
    auto* fresh = dynamic_cast<NullAudioEngine*>(AudioEngine::getInstance());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->calls.empty());
}

// [SECTION] SDL2_mixer engine

// What the disk driver wrote: interleaved signed 16-bit frames.
struct Recording {
    std::vector<std::int16_t> samples;
    // Starting values only; SdlMixerAudio::open() overwrites them with what the device really
    // uses, and all frame and time arithmetic depends on them.
    int channels = 2, frequency = 44100;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    // There is no bounds check. With two channels, frame 10 of channel 1 is sample 21.
    int at(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }

    int peak(int channel) const {
        int peak = 0;
        // at() returns an int, so the absolute value of -32768 does not overflow.
        for (std::size_t f = 0; f < frames(); ++f) peak = std::max(peak, std::abs(at(f, channel)));
        return peak;
    }
    // First and one past the last frame louder than the threshold on any channel.
    std::pair<std::size_t, std::size_t> audibleRange(int threshold = 300) const {
        // Starting with first at the end and last at 0 makes silence come out as an empty range at
        // the end instead of a reversed one. Quiet stretches between two loud frames still count
        // as part of the range.
        std::size_t first = frames(), last = 0;
        for (std::size_t f = 0; f < frames(); ++f) {
            for (int c = 0; c < channels; ++c) {
                if (std::abs(at(f, c)) > threshold) {
                    first = std::min(first, f);
                    last = f + 1;
                }
            }
        }
        return {first, std::max(first, last)};
    }
    double audibleSeconds() const {
        auto [first, last] = audibleRange();
        return static_cast<double>(last - first) / frequency;
    }
    // The tone's frequency from the swings of channel 0 inside the audible range. A swing counts when
    // the signal passes from below -hysteresis to above it or back, so coding noise near zero (MP3)
    // adds no crossings.
    double toneFrequency(int hysteresis = 2000) const {
        // A period has two swings, hence the division by 2. A 440 Hz tone of 0.3 s has 132 periods
        // and about 263 counted swings, which gives roughly 438 Hz. side starts at 0 so that the
        // first rise is not counted. A silent recording gives 0 / 0, a NaN that fails any
        // EXPECT_NEAR.
        auto [first, last] = audibleRange();
        int crossings = 0, side = 0;
        for (std::size_t f = first; f < last; ++f) {
            int now = at(f, 0) > hysteresis ? 1 : (at(f, 0) < -hysteresis ? -1 : side);
            if (side != 0 && now != side) ++crossings;
            side = now;
        }
        return crossings / 2.0 / audibleSeconds();
    }
};

// Each case opens its own engine on SDL's disk driver, writing to a temporary file.
class SdlMixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the pointer from getenv may no longer be valid after the
        // setenv below.
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = driver;
        // The process id keeps test processes running side by side from writing to the same file.
        output_ =
            std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()) + ".raw");
        // Both variables must be set before open(), since SDL reads them when it opens the audio
        // device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        open();
    }
    void TearDown() override {
        // The engine goes first, so the driver has closed its file before it is removed and the
        // environment is put back.
        audio_.reset();
        std::filesystem::remove(output_);
        if (savedDriver_)
            setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    void open() {
        audio_ = engine::SdlMixerAudioEngine::create();
        // create() never reports failure by a null pointer here but hands out a NullAudioEngine,
        // so the type shows whether a device was opened. Without one there would be no output file
        // to judge.
        if (dynamic_cast<NullAudioEngine*>(audio_.get())) {
            audio_.reset();
            GTEST_SKIP() << "SDL's disk audio driver does not open here";
        }
        Uint16 format = 0;
        // The device may settle on another rate or channel count than asked for, and the raw
        // output has no header that would tell.
        Mix_QuerySpec(&recording_.frequency, &format, &recording_.channels);
    }

    // Closes the device, so the driver has written everything, and reads the output back.
    Recording closeAndRead() {
        // Leaves audio_ empty, so a test that plays again has to call open() first.
        audio_.reset();
        std::ifstream in(output_, std::ios::binary);
        // The extra parentheses keep this from being read as the declaration of a function.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The integer division drops an odd trailing byte, and memcpy then moves whole samples
        // without relying on the alignment of the byte buffer.
        recording_.samples.resize(bytes.size() / sizeof(std::int16_t));
        std::memcpy(recording_.samples.data(), bytes.data(),
                    recording_.samples.size() * sizeof(std::int16_t));
        return recording_;
    }

    // Bounded wait; the device plays in real time.
    static bool waitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            // The condition is tested before the clock, so one that already holds returns true
            // without sleeping. The steady clock keeps the limit independent of changes to the
            // system time.
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Plays one effect to its end and returns what was heard.
    Recording playToEnd(const std::string& file, float pitch, float pan, float gain,
                        float effectsVolume = 1.0f) {
        audio_->setEffectsVolume(effectsVolume);
        auto id = audio_->playEffect(audioFile(file), false, pitch, pan, gain);
        // EXPECT is used because ASSERT cannot return from a function with a result. A failed play
        // gives id 0, which is not playing, so the wait below ends at once.
        EXPECT_NE(id, 0u) << file;
        EXPECT_TRUE(waitFor([&] { return !audio_->isEffectPlaying(id); })) << file << " never ended";
        return closeAndRead();
    }

    std::unique_ptr<AudioEngine> audio_;
    Recording recording_;
    std::filesystem::path output_;
    // Empty means the variable was not set, and TearDown then removes it instead of leaving an
    // empty value behind.
    std::optional<std::string> savedDriver_;
};

constexpr int TONE_PEAK = 26214;  // the test tone's amplitude: 0.8 of full scale

class SdlMixerAudioFormats : public SdlMixerAudio, public ::testing::WithParamInterface<const char*> {};

TEST_P(SdlMixerAudioFormats, EffectIsHeardWithItsPitchAndLength) {
    Recording heard = playToEnd(GetParam(), 1.0f, 0.0f, 1.0f);
    // The tolerances leave room for the lossy formats: 8 % of the level is about 2097, 3 % of the
    // pitch about 13 Hz, and the length may be off by 0.03 s.
    EXPECT_NEAR(heard.peak(0), TONE_PEAK, TONE_PEAK * 0.08);
    EXPECT_NEAR(heard.toneFrequency(), 440.0, 440.0 * 0.03);
    EXPECT_NEAR(heard.audibleSeconds(), 0.3, 0.03);
}

TEST_P(SdlMixerAudioFormats, BackgroundMusicPlaysPausesResumesAndStops) {
    audio_->playBackgroundMusic(audioFile(GetParam()), true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    // The file lasts 0.3 s, so after 0.4 s music that did not loop would have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying()) << "looping music goes on past its length";
    // false keeps the loaded data for the second play below, and the true further down releases
    // it. Both ways of stopping are covered.
    audio_->stopBackgroundMusic(false);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->playBackgroundMusic(audioFile(GetParam()), false);  // the kept data plays again
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_TRUE(waitFor([&] { return !audio_->isBackgroundMusicPlaying(); })) << "music played once ends";
    audio_->stopBackgroundMusic(true);
    Recording heard = closeAndRead();
    // Only the level is checked, because loops, the pause and the second play make the total
    // length depend on timing.
    EXPECT_NEAR(heard.peak(0), TONE_PEAK, TONE_PEAK * 0.08);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, SdlMixerAudioFormats,
                         ::testing::Values("tone440.wav", "tone440.ogg", "tone440.mp3"));

TEST_F(SdlMixerAudio, PitchChangesFrequencyAndLength) {
    for (float pitch : {0.5f, 2.0f}) {
        // SetUp opened the engine for the first round, and playToEnd closed it again to read the
        // file.
        if (!audio_) open();
        Recording heard = playToEnd("tone440.wav", pitch, 0.0f, 1.0f);
        EXPECT_NEAR(heard.toneFrequency(), 440.0 * pitch, 440.0 * pitch * 0.03) << pitch;
        // Pitch works like tape speed: at 0.5 the tone is 220 Hz for 0.6 s, at 2 it is 880 Hz for
        // 0.15 s. The tolerances scale along with the expected values.
        EXPECT_NEAR(heard.audibleSeconds(), 0.3 / pitch, 0.03 / pitch) << pitch;
    }
}

TEST_F(SdlMixerAudio, PanSendsTheSoundToOneSide) {
    struct Case {
        float pan;
        int loud, silent;
    };
    for (Case c : {Case{-1.0f, 0, 1}, Case{1.0f, 1, 0}}) {
        if (!audio_) open();
        Recording heard = playToEnd("tone440.wav", 1.0f, c.pan, 1.0f);
        // Must hold before channel 1 is read; with a single channel that index would reach into
        // the next frame.
        ASSERT_EQ(heard.channels, 2);
        // Channel 0 is the left one. The side that is kept must stay at the normal level, not get
        // louder to make up for the other.
        EXPECT_NEAR(heard.peak(c.loud), TONE_PEAK, TONE_PEAK * 0.08) << c.pan;
        EXPECT_LT(heard.peak(c.silent), 100) << c.pan;
    }
}

TEST_F(SdlMixerAudio, GainAndEffectsVolumeScaleTheLevel) {
    struct Case {
        float gain, effectsVolume, level;
    };
    for (Case c :
         {Case{0.5f, 1.0f, 0.5f}, Case{1.0f, 0.5f, 0.5f}, Case{0.5f, 0.5f, 0.25f}, Case{0.0f, 1.0f, 0.0f}}) {
        if (!audio_) open();
        Recording heard = playToEnd("tone440.wav", 1.0f, 0.0f, c.gain, c.effectsVolume);
        // The two factors multiply: 0.5 x 0.5 expects a quarter of the peak, about 6554 give or
        // take 1311. With gain 0 the effect is silent, yet playToEnd still requires a valid id and
        // an end.
        EXPECT_NEAR(heard.peak(0), TONE_PEAK * c.level, TONE_PEAK * 0.05)
            << c.gain << " x " << c.effectsVolume;
    }
}

TEST_F(SdlMixerAudio, StopEffectStopsOnlyThatEffectAndStaleIdsTouchNothing) {
    auto first = audio_->playEffect(audioFile("tone440.wav"), true, 1, 0, 1);
    auto second = audio_->playEffect(audioFile("tone440.ogg"), true, 1, 0, 1);
    ASSERT_TRUE(first && second);
    audio_->stopEffect(first);
    EXPECT_FALSE(audio_->isEffectPlaying(first));
    EXPECT_TRUE(audio_->isEffectPlaying(second));

    auto third = audio_->playEffect(audioFile("tone440.wav"), true, 1, 0, 1);  // takes the freed channel
    // first now names an effect that is gone, while its channel belongs to third. An id that was
    // only the channel number would equal third, and these calls would stop or pause the wrong
    // effect.
    audio_->stopEffect(first);
    audio_->pauseEffect(first);
    EXPECT_TRUE(audio_->isEffectPlaying(third));
    EXPECT_NE(third, first);
    audio_->stopAllEffects();
    EXPECT_FALSE(audio_->isEffectPlaying(second));
    EXPECT_FALSE(audio_->isEffectPlaying(third));
}

TEST_F(SdlMixerAudio, ChannelsGrowOnDemand) {
    std::vector<engine::AudioEffectId> ids;
    // SDL_mixer starts with 8 channels, so 40 looping effects force the engine to add more. The
    // ids are checked after all have started, so growing must not cut off the earlier ones.
    for (int i = 0; i < 40; ++i)
        ids.push_back(audio_->playEffect(audioFile("tone440.wav"), true, 1, 0, 0.01f));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u) << i;
        EXPECT_TRUE(audio_->isEffectPlaying(ids[i])) << i;
        if (i > 0) {
            EXPECT_NE(ids[i], ids[i - 1]);
        }
    }
    audio_->stopAllEffects();
    for (auto id : ids) EXPECT_FALSE(audio_->isEffectPlaying(id));
}

TEST_F(SdlMixerAudio, PausedEffectWaitsForResume) {
    auto id = audio_->playEffect(audioFile("tone440.wav"), false, 1, 0, 1);
    audio_->pauseEffect(id);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(audio_->isEffectPlaying(id)) << "a paused 0.3 s effect has not ended after 0.4 s";
    audio_->resumeEffect(id);
    EXPECT_TRUE(waitFor([&] { return !audio_->isEffectPlaying(id); }));
}

TEST_F(SdlMixerAudio, UnloadStopsTheEffectsOfThatFileAtEveryPitch) {
    auto plain = audio_->playEffect(audioFile("tone440.wav"), true, 1, 0, 1);
    // Uses the same file at another pitch, so the unload has to find every effect made from that
    // path, not just the one at normal pitch.
    auto pitched = audio_->playEffect(audioFile("tone440.wav"), true, 1.5f, 0, 1);
    auto other = audio_->playEffect(audioFile("tone440.ogg"), true, 1, 0, 1);
    audio_->unloadEffect(audioFile("tone440.wav"));
    EXPECT_FALSE(audio_->isEffectPlaying(plain));
    EXPECT_FALSE(audio_->isEffectPlaying(pitched));
    EXPECT_TRUE(audio_->isEffectPlaying(other));
    EXPECT_NE(audio_->playEffect(audioFile("tone440.wav"), false, 1, 0, 1), 0u) << "loads again on demand";
}

TEST_F(SdlMixerAudio, BrokenOrMissingFilesPlayNothingAndAreLogged) {
    auto dir = std::filesystem::temp_directory_path() / ("audio_test_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the engine opens the file.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    static constexpr char garbage[] = "RIFF\x10\0\0\0WAVEfmt this is not audio";
    // The length is passed because the text holds zero bytes; built from the pointer alone, the
    // string would end after the fifth byte. The - 1 leaves out the closing zero.
    write("garbage.wav", std::string(garbage, sizeof garbage - 1));
    write("empty.ogg", "");
    std::ifstream mp3(audioFile("tone440.mp3"), std::ios::binary);
    write("cut.mp3",
          std::string((std::istreambuf_iterator<char>(mp3)), std::istreambuf_iterator<char>()).substr(0, 7));
    for (std::string path : {(dir / "missing.wav").string(), (dir / "garbage.wav").string(),
                             (dir / "empty.ogg").string(), (dir / "cut.mp3").string()}) {
        // Each capture must be ended by GetCapturedStderr before the next round starts one, so the
        // checks in between are EXPECTs, which do not leave the function.
        testing::internal::CaptureStderr();
        EXPECT_EQ(audio_->playEffect(path, false, 1, 0, 1), 0u) << path;
        audio_->playBackgroundMusic(path, true);
        EXPECT_FALSE(audio_->isBackgroundMusicPlaying()) << path;
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("audio: cannot load"), std::string::npos) << path << ": " << log;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SdlMixerAudio, SecondEngineWhileOneIsOpenIsANullEngine) {
    testing::internal::CaptureStderr();
    // SDL_mixer has one device for the whole process, so a second real engine would share its
    // channels with the first. The caller gets a null engine and a logged line instead.
    auto second = engine::SdlMixerAudioEngine::create();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(dynamic_cast<NullAudioEngine*>(second.get()), nullptr);
    EXPECT_NE(log.find("sound is off"), std::string::npos) << log;
    EXPECT_NE(audio_->playEffect(audioFile("tone440.wav"), false, 1, 0, 1), 0u)
        << "the first engine still plays";
}

TEST(SdlMixerAudioWithoutDevice, FallsBackToTheNullEngineWithALoggedLine) {
    std::optional<std::string> saved;
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) saved = driver;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    auto audio = engine::SdlMixerAudioEngine::create();
    std::string log = testing::internal::GetCapturedStderr();
    // Restored before any check, because the ASSERT below may leave the test early and the bad
    // driver name would then reach later tests.
    if (saved)
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    auto* fallback = dynamic_cast<NullAudioEngine*>(audio.get());
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(log.find("sound is off"), std::string::npos) << log;
    // Callers need no special case without sound: playing still returns a non-zero id.
    EXPECT_NE(fallback->playEffect("music/botton.wav", false, 1, 0, 1), 0u);
}

}  // namespace
